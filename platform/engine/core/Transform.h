#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rb {

/// Position, rotation and scale of a game object, and its place in the hierarchy.
/// Every game object has exactly one, created with it.
class Transform : public Component {
 public:
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  /// Local Euler angles in degrees.
  Vector3 localEulerAngles() const { return Rotation::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = Rotation::Euler(degrees); }

  /// World-space position.
  Vector3 position() const;
  void SetPosition(const Vector3& world);
  /// World-space rotation.
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  /// World-space Euler angles in degrees.
  Vector3 eulerAngles() const { return Rotation::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Rotation::Euler(degrees)); }
  /// Approximate world scale (product of the scales up the hierarchy).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  /// Local-to-world matrix.
  Matrix4 localToWorld() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;

  /// Turns the object so that its forward axis points at `worldPoint`.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
  /// Rotates about `axis` through `point` by `degrees`, moving and turning the object.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  /// Rotates by Euler angles in degrees, about the local axes.
  void Rotate(const Vector3& degrees);
  /// Moves by `delta` in world space.
  void Translate(const Vector3& delta) { SetPosition(position() + delta); }

  /// The parent, or nullptr for a root.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world placement is kept. A cycle is refused.
  bool SetParent(Transform* newParent, bool worldPositionStays = true);
  /// The top of this hierarchy.
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// A descendant by name, or by a path of names separated by '/', active or not.
  Transform* Find(std::string_view path) const;
  /// True when `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;
  /// Position among its parent's children (or among the roots).
  int GetSiblingIndex() const;

 private:
  friend class GameObject;
  friend class World;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace rb
