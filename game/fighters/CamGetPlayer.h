#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class TypeRegistry;
class VirtualCamera;

/// Binds the virtual camera on this object to objects found by tag: `follow` becomes its follow
/// target and `look` its look-at target. The search runs when the object becomes active and
/// again every physics step, so a replaced object (a newly spawned fighter) is picked up; a tag
/// that finds nothing leaves the previous target. With `x` set the camera is first placed at
/// refpos / refrotation.
class CamGetPlayer : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void OnEnable() override;
  void FixedUpdate() override;

  /// Tag of the object to follow; empty for none.
  std::string follow;
  /// Tag of the object to look at; empty for none.
  std::string look;
  Ref<GameObject> gFollowPoint;
  Ref<GameObject> gLookatPoint;
  Ref<VirtualCamera> vCam;
  Vector3 refpos{0, 0, 0};
  /// Euler degrees.
  Vector3 refrotation{0, 0, 0};
  /// Place the camera at refpos / refrotation when the object becomes active.
  bool x = false;

 private:
  void Bind();
};

}  // namespace rb
