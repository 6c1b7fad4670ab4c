#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

class RigidBody;
class TypeRegistry;

/// One limb of a ragdoll: a capsule along the bone's +Y from its joint (`length` long overall,
/// `radius` thick) weighing `mass`, hung on the nearest limb above it by a joint that lets it
/// swing `swingLimit` and twist `twistLimit` degrees from the pose of the switch.
struct RagdollLimb {
  std::string bone;  // path below the Ragdoll's object ("Armature/root/hips/spine")
  float radius = 0.08f;
  float length = 0.3f;
  float mass = 5;
  float swingLimit = 45;
  float twistLimit = 30;
};

/// A limb in scene data: {"bone": "Armature/root/hips", "radius": 0.1, "length": 0.3,
/// "mass": 10, "swingLimit": 45, "twistLimit": 30}.
template <>
struct FieldCodec<RagdollLimb> {
  static void Read(RagdollLimb& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const RagdollLimb& limb) { return limb.bone; }
};

/// A skeleton's limbs as physics bodies. When the object starts each limb's bone gets a
/// kinematic RigidBody, a CapsuleCollider and (below the first limb) a CharacterJoint to the
/// limb above, so the bodies follow the animated pose (and can be hit). `SetSimulated(true)`
/// switches the object's Animator off and the bodies to simulated: they start where the pose left
/// them, and the physics moves the bones from then on. `SetSimulated(false)` makes them kinematic
/// again and gives the pose back to the Animator.
class Ragdoll : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Start() override;
  void SetSimulated(bool simulated);
  bool simulated() const { return simulated_; }
  /// The bodies made for the limbs, in the order of `limbs` (a limb whose bone is missing has
  /// none).
  const std::vector<Ref<RigidBody>>& bodies() const { return bodies_; }

  std::vector<RagdollLimb> limbs;

 private:
  std::vector<Ref<RigidBody>> bodies_;
  bool simulated_ = false;
};

}  // namespace rb
