#pragma once
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class Collider;
class RigidBody;

/// The physics world's side of one collider: its Bullet body and shape, and the pose the
/// transform had when the two were last in step. Read by the physics folder's sources only.
struct PhysicsBody {
  enum class Kind { Static, Kinematic, Dynamic };
  Collider* collider = nullptr;  // removed from the world in the collider's OnDisable
  Ref<RigidBody> rigidbody;      // the body that simulates it (Dynamic or a kinematic body)
  Kind kind = Kind::Static;
  bool trigger = false;
  bool upright = false;     // a character capsule: never turns, ignores scale
  bool rebuild = false;     // shape or kind changed: rebuilt before the next step
  std::uint64_t order = 0;  // the collider's instance id: pairs are delivered in this order
  int layer = 0;            // the layer the broadphase last filtered with
  Vector3 scale{1.0f};

  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btCollisionShape> innerShape;  // the mesh under its scaled wrapper
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;

  // The object's pose as physics last wrote or read it; a different transform was moved by code.
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Simulated poses before and after the last step, for interpolation.
  Vector3 previousPosition{0.0f}, stepPosition{0.0f};
  Quaternion previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Velocities at the start of the step, for the speed of a new contact.
  btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};

  /// The body a library object belongs to (its user pointer), or nullptr.
  static PhysicsBody* Of(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
  }
};

}  // namespace rb
