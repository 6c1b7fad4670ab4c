/*
 * Passes the caller's registry to the Register function of each physics component in turn; a
 * component type left out of this list is not registered here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace rb {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  RigidBody::Register(registry);
  BoxCollider::Register(registry);
  SphereCollider::Register(registry);
  CapsuleCollider::Register(registry);
  MeshCollider::Register(registry);
  CharacterController::Register(registry);
  CharacterJoint::Register(registry);
}

}  // namespace rb
