#pragma once

namespace rb {

class TypeRegistry;

/// Registers RigidBody, the colliders and CharacterController for scene files.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace rb
