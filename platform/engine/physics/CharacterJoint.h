#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class RigidBody;
class TypeRegistry;

/// A ball joint with limits between the RigidBody on its object and `connectedBody`, anchored at
/// its object's origin (a limb's joint): the limb swings up to `swingLimit` degrees away from the
/// pose the two had when the joint was made, and twists up to `twistLimit` degrees about its
/// own +Y. The two bodies never touch each other. A joint whose bodies are rebuilt (a switch
/// between kinematic and simulated) is made again from the pose of that moment.
class CharacterJoint : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void OnEnable() override;
  void OnDisable() override;

  Ref<RigidBody> connectedBody;
  float swingLimit = 45;
  float twistLimit = 30;
};

}  // namespace rb
