/*
 * Exposes the joint's settings to the type registry and ties its place in the physics world to
 * being enabled. Without a current physics world, enabling and disabling do nothing.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace rb {

void CharacterJoint::Register(TypeRegistry& r) {
  r.Register<CharacterJoint>("CharacterJoint")
      .Field("connectedBody", &CharacterJoint::connectedBody)
      .Field("swingLimit", &CharacterJoint::swingLimit)
      .Field("twistLimit", &CharacterJoint::twistLimit);
}

void CharacterJoint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveJoint(*this);
}

}  // namespace rb
