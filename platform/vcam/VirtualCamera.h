#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace rb {

class TypeRegistry;

/// A camera placement the main camera can be driven to. Its own transform is the placement; it
/// follows and aims at optional targets, and it is live while active and enabled.
class VirtualCamera : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);

  /// Among live cameras the highest priority drives the main camera.
  int priority = 10;
  /// When set, the camera moves to this target's position plus `followOffset` every frame.
  Ref<Transform> follow;
  /// When set, the camera turns to face this target every frame.
  Ref<Transform> lookAt;
  /// World-space offset from the follow target.
  Vector3 followOffset{0, 0, 0};
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;

  /// True while the camera may drive the main camera: enabled and its object active.
  bool isLive() const { return isActiveAndEnabled(); }
  /// True when this camera beats `other`: a higher priority, or an equal one activated later.
  bool Outranks(const VirtualCamera& other) const;

  /// Records the activation order.
  void OnEnable() override;
  /// Moves to the follow target and turns to the look-at target.
  void LateUpdate() override;

 private:
  // Position in the run-wide activation order; larger means activated more recently.
  std::uint64_t activationStamp_ = 0;
};

}  // namespace rb
