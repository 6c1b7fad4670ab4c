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
constexpr float kTwoPi = 6.2831853f;
// World units of floor the view keeps below the fighters' feet.
constexpr float kFloorRoom = 0.3f;
// Half a fighter's width, world units, with a little to spare.
constexpr float kBodyHalfWidth = 0.6f;

}  // namespace

void BattleCamera::Register(TypeRegistry& r) {
  r.Register<BattleCamera>("BattleCamera")
      .Field("margin", &BattleCamera::margin)
      .Field("minDistance", &BattleCamera::minDistance)
      .Field("maxDistance", &BattleCamera::maxDistance)
      .Field("centreLimit", &BattleCamera::centreLimit)
      .Field("height", &BattleCamera::height)
      .Field("lookHeight", &BattleCamera::lookHeight)
      .Field("followSpeed", &BattleCamera::followSpeed)
      .Field("headroom", &BattleCamera::headroom)
      .Field("clearLeft", &BattleCamera::clearLeft)
      .Field("shakeSeconds", &BattleCamera::shakeSeconds)
      .Field("shakeFrequency", &BattleCamera::shakeFrequency);
}

BattleCamera::Framing BattleCamera::FramingFor(float x1, float x2, float highest) const {
  const float centre = std::clamp((x1 + x2) / 2, -centreLimit, centreLimit);
  const Camera* camera = GetComponent<Camera>();
  const float fieldOfView = camera ? camera->fieldOfView : kDefaultFieldOfView;
  const float halfAngle = std::atan(std::tan(glm::radians(fieldOfView) / 2) * kAspect);
  const float tanHalfWidth = std::max(std::tan(halfAngle), 1e-3f);
  // The half width the fighters' part of the view must show (never less than at minDistance).
  // With a share of the view kept clear on the left, the whole view is wider by that share and
  // its centre lies left of the fighters' part; the part under the panel may reach past the
  // stage's edge.
  const float clear = std::clamp(clearLeft, 0.0f, 0.8f);
  // Against a wall the centre stops at its limit: the part still spans the farther fighter's
  // whole body.
  const float farther = std::max(std::abs(x1 - centre), std::abs(x2 - centre)) + kBodyHalfWidth;
  const float shown =
      std::max({std::abs(x1 - x2) / 2 + margin, minDistance * tanHalfWidth, farther});
  const float halfWidth = shown / (1 - clear);
  // High in a jump, the view must also span from below the floor to above the jumper: it backs
  // away for that too, then rises until the top shows.
  const float tanHalfHeight = std::tan(glm::radians(fieldOfView) / 2);
  const float top = highest + headroom;
  const float distance = std::clamp(
      std::max(halfWidth / tanHalfWidth, (top + kFloorRoom) / std::max(2 * tanHalfHeight, 1e-3f)),
      minDistance, maxDistance);
  const float lift = std::max(top - (lookHeight + distance * tanHalfHeight), 0.0f);
  const float x = centre - distance * tanHalfWidth * clear;
  return {{x, height + lift, -distance}, {x, lookHeight + lift, 0}};
}

void BattleCamera::Frame(float x1, float x2, float deltaTime, float highest) {
  const FightingConfig* config = FightingConfig::Current();
  if (config && config->freezeCamera) return;
  const float dt = std::max(deltaTime, 0.0f);
  const Vector3 from = transform().position() - shakeOffset();
  shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
  const Framing target = FramingFor(x1, x2, highest);
  if (followSpeed <= 0) {
    Place(target);
    return;
  }
  const float t = 1 - std::exp(-followSpeed * dt);
  const Vector3 position = glm::mix(from, target.position, t);
  const Vector3 lookAt = position + (target.lookAt - target.position);
  Place({position, lookAt});
}

void BattleCamera::Snap(float x1, float x2, float highest) {
  shakeLeft_ = 0;
  Place(FramingFor(x1, x2, highest));
}

void BattleCamera::Shake(float strength) {
  shakeStrength_ = strength;
  shakeLeft_ = shakeSeconds;
}

Vector3 BattleCamera::shakeOffset() const {
  if (shakeLeft_ <= 0 || shakeSeconds <= 0) return Vector3(0);
  // A tremble that dies away linearly; its phase runs from the hit, so it repeats exactly.
  const float elapsed = shakeSeconds - shakeLeft_;
  const float fade = shakeLeft_ / shakeSeconds;
  const float angle = kTwoPi * shakeFrequency * elapsed;
  return Vector3(std::sin(angle), std::cos(angle * 1.3f), 0) * (shakeStrength_ * fade);
}

void BattleCamera::Place(const Framing& framing) {
  const Vector3 offset = shakeOffset();
  transform().SetPosition(framing.position + offset);
  transform().SetRotation(Rotation::LookRotation(framing.lookAt - framing.position));
}

}  // namespace rb
