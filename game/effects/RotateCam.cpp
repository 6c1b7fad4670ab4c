/*
 * Start fixes the orbit point once and Update turns the object about it, so a target that moves
 * later does not shift the orbit.
 */
#include "game/effects/RotateCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void RotateCam::Register(TypeRegistry& r) {
  r.Register<RotateCam>("RotateCam")
      .Field("target", &RotateCam::target)
      .Field("speedMod", &RotateCam::speedMod)
      .Field("point", &RotateCam::point);
}

void RotateCam::Start() {
  if (!target) {
    Log::Error("effects", "RotateCam on '{}' has no target; orbiting its start point",
               gameObject().name());
    // One unit straight ahead, so LookAt below still has a direction to face.
    point = transform().position() + transform().forward();
  } else {
    point = target->transform().position();
  }
  transform().LookAt(point);
}

void RotateCam::Update() {
  // At the default speedMod of 10, a frame of 0.02 s turns 0.02 * 20 * 10 = 4 degrees.
  transform().RotateAround(point, Vector3(0, 1, 0), Time::deltaTime() * 20 * speedMod);
}

}  // namespace rb
