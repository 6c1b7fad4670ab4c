#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class Mesh;
class RigidBody;
class TypeRegistry;
struct PhysicsBody;

/// Surface response of a collider. Two touching colliders use the product of their values
/// (the physics library's rule).
struct PhysicsMaterial {
  float friction = 0.6f;    ///< 0 slides freely
  float bounciness = 0.0f;  ///< 0 stops dead, 1 bounces back with the full speed
};

/// A solid or trigger shape on a game object. Without a RigidBody on the object it is static;
/// with a kinematic one it follows the transform; with a simulated one it moves the transform.
/// The object's world scale applies to the shape. A RigidBody simulates the first collider of
/// its object; further colliders on that object follow the transform like kinematic ones.
class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  /// A trigger reports overlaps (OnTrigger...) and lets everything pass through.
  void SetTrigger(bool trigger);
  /// Offset of the shape's centre from the object, in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);
  float friction() const { return material_.friction; }
  void SetFriction(float friction);
  float bounciness() const { return material_.bounciness; }
  void SetBounciness(float bounciness);

  /// True while the collider takes part in the physics world (enabled on an active object).
  bool inWorld() const { return body_ != nullptr; }
  /// The RigidBody that simulates this collider, or nullptr when it is static.
  RigidBody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A shape value changed: the physics world rebuilds the shape before its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector3 center_{0.0f};
  PhysicsMaterial material_;
  PhysicsBody* body_ = nullptr;  // the physics world's side while the collider takes part
};

/// A box of `size` (local units), centred on center().
class BoxCollider : public Collider {
 public:
  static void Register(TypeRegistry& registry);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

 private:
  Vector3 size_{1.0f};
};

/// A sphere; the largest axis of the world scale scales the radius.
class SphereCollider : public Collider {
 public:
  static void Register(TypeRegistry& registry);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

/// The axis a capsule lies along, in the object's local space.
enum class CapsuleDirection { X, Y, Z };

/// A capsule `height` long overall (both caps included) along `direction`.
class CapsuleCollider : public Collider {
 public:
  static void Register(TypeRegistry& registry);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

/// A static triangle mesh: the mesh set by code, else the primitive named `meshName`, else the
/// mesh of the object's MeshRenderer. A simulated RigidBody on its object is treated as
/// kinematic (logged).
class MeshCollider : public Collider {
 public:
  static void Register(TypeRegistry& registry);
  const std::string& meshName() const { return meshName_; }
  /// Uses the primitive called `name` ("Cube", "Plane", ...); empty uses the MeshRenderer's.
  void SetMeshName(std::string name);
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  /// Uses a mesh made by code (null goes back to the name or the MeshRenderer).
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  /// The mesh the shape is built from, or null (logged) when there is none to be had.
  std::shared_ptr<const Mesh> ResolveMesh() const;

 private:
  std::string meshName_;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace rb
