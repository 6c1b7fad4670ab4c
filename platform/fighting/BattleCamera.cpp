/*
 * Works out where the camera must stand to show both fighters and moves it there. FramingFor
 * computes the ideal position and look-at point without changing anything; Frame eases toward that
 * result, Snap takes it at once, and both go through Place, which writes the transform.
 */
#include "fighting/BattleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/render/Camera.h"

#include "fighting/FightingConfig.h"

namespace rb {
namespace {

constexpr float kAspect = 16.0f / 9.0f;
// Used when the object has no Camera: the Camera default.
constexpr float kDefaultFieldOfView = 60;

}  // namespace

void BattleCamera::Register(TypeRegistry& r) {
  r.Register<BattleCamera>("BattleCamera")
      .Field("margin", &BattleCamera::margin)
      .Field("minDistance", &BattleCamera::minDistance)
      .Field("maxDistance", &BattleCamera::maxDistance)
      .Field("centreLimit", &BattleCamera::centreLimit)
      .Field("height", &BattleCamera::height)
      .Field("lookHeight", &BattleCamera::lookHeight)
      .Field("followSpeed", &BattleCamera::followSpeed);
}

BattleCamera::Framing BattleCamera::FramingFor(float x1, float x2) const {
  const float centre = std::clamp((x1 + x2) / 2, -centreLimit, centreLimit);
  // The half width the view must show, and the distance at which the horizontal field of view
  // spans it.
  const float halfWidth = std::abs(x1 - x2) / 2 + margin;
  const Camera* camera = GetComponent<Camera>();
  const float fieldOfView = camera ? camera->fieldOfView : kDefaultFieldOfView;
  // Converts the vertical field of view to a horizontal half angle: 60 degrees gives tan 30 *
  // 16/9, about 1.026, or roughly 45.7 degrees.
  const float halfAngle = std::atan(std::tan(glm::radians(fieldOfView) / 2) * kAspect);
  // Fighters 8 apart with a margin of 1.4 need 5.4 / 1.026, about 5.3 units. The lower bound on
  // the tangent avoids dividing by zero.
  const float distance =
      std::clamp(halfWidth / std::max(std::tan(halfAngle), 1e-3f), minDistance, maxDistance);
  return {{centre, height, -distance}, {centre, lookHeight, 0}};
}

void BattleCamera::Frame(float x1, float x2, float deltaTime) {
  const FightingConfig* config = FightingConfig::Current();
  if (config && config->freezeCamera) return;
  const Framing target = FramingFor(x1, x2);
  if (followSpeed <= 0) {
    Place(target);
    return;
  }
  // The exponential makes the easing independent of frame rate: at speed 6, a frame of 1/60 s
  // covers about 9.5 percent of the remaining way.
  const float t = 1 - std::exp(-followSpeed * std::max(deltaTime, 0.0f));
  const Vector3 position = glm::mix(transform().position(), target.position, t);
  // Only the position is eased; the viewing direction is the target's from the first frame.
  const Vector3 lookAt = position + (target.lookAt - target.position);
  Place({position, lookAt});
}

void BattleCamera::Snap(float x1, float x2) { Place(FramingFor(x1, x2)); }

void BattleCamera::Place(const Framing& framing) {
  transform().SetPosition(framing.position);
  transform().SetRotation(Rotation::LookRotation(framing.lookAt - framing.position));
}

}  // namespace rb
