#pragma once
#include <cstddef>
#include <span>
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
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Moved();
  }
  /// Local Euler angles in degrees.
  Vector3 localEulerAngles() const { return Rotation::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Rotation::Euler(degrees);
    Moved();
  }

  /// World-space position.
  Vector3 position() const;
  void SetPosition(const Vector3& world);
  /// World-space rotation.
  Quaternion rotation() const { return Placement().rotation; }
  void SetRotation(const Quaternion& world);
  /// World-space Euler angles in degrees.
  Vector3 eulerAngles() const { return Rotation::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Rotation::Euler(degrees)); }
  /// Approximate world scale (product of the scales up the hierarchy).
  Vector3 lossyScale() const { return Placement().scale; }

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  /// Local-to-world matrix. Kept from the last read until this transform or an ancestor changes;
  /// the reference is valid until then.
  const Matrix4& localToWorld() const { return Placement().matrix; }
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
  int childCount() const { return static_cast<int>(children_.size() - firstChild_ - holes_); }
  Transform* GetChild(int index) const;
  /// The children in order. Valid until the children change.
  std::span<Transform* const> children() const;
  /// A descendant by name, or by a path of names separated by '/', active or not.
  Transform* Find(std::string_view path) const;
  /// True when `other` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& other) const;
  /// Position among its parent's children (or among the roots).
  int GetSiblingIndex() const;

  /// Calls `visit(Transform&)` on this transform and its descendants depth first, parents before
  /// children, children in order; where `visit` returns false the walk skips that transform's
  /// children. Uses no recursion and no memory, so a hierarchy of any depth is fine. The
  /// hierarchy must not change during the walk.
  template <class Visit>
  void VisitHierarchy(Visit&& visit) const;

 private:
  friend class GameObject;
  friend class World;
  /// The placement in the world, worked out from the local values and the parent's.
  struct WorldPlacement {
    Matrix4 matrix{1};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
  };
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  /// The world placement, brought up to date first when this transform or an ancestor moved.
  const WorldPlacement& Placement() const {
    if (worldStale_) Refresh();
    return world_;
  }
  /// Works out the stale world placements from the topmost stale ancestor down.
  void Refresh() const;
  /// The local values or the parent changed: this placement and every descendant's is stale.
  void Moved() {
    if (!worldStale_) MarkStale();
  }
  void MarkStale();
  /// The next child of this transform's parent after it, or nullptr.
  Transform* NextSibling() const;
  /// The first child, or nullptr.
  Transform* FirstChild() const;
  /// Leaves the parent without any of SetParent's work (for an object being erased).
  void DetachFromParent();
  void AddChild(Transform& child);
  void RemoveChild(Transform& child);
  /// Squeezes out the holes, keeping the order.
  void Compact() const;

  Transform* parent_ = nullptr;
  // The children in order. A child that leaves from either end is dropped there; one that leaves
  // from the middle leaves a hole (nullptr), squeezed out by the next read of the list or once
  // holes outnumber children. So leaving costs the same wherever the child is.
  mutable std::vector<Transform*> children_;
  mutable std::size_t firstChild_ = 0;   // entries before it have left
  mutable std::size_t holes_ = 0;        // nullptr entries from firstChild_ on
  mutable std::size_t siblingSlot_ = 0;  // this transform's entry in parent_->children_
  // A stale transform has only stale descendants, so marking stops at one already stale and a
  // setter costs nothing more until the placement is read again.
  mutable WorldPlacement world_;
  mutable bool worldStale_ = true;
};

template <class Visit>
void Transform::VisitHierarchy(Visit&& visit) const {
  Transform* t = const_cast<Transform*>(this);
  while (true) {
    Transform* next = visit(*t) ? t->FirstChild() : nullptr;
    // Without children to go into, the next one is the first sibling found going back up.
    while (!next && t != this) {
      next = t->NextSibling();
      if (!next) t = t->parent_;
    }
    if (!next) return;
    t = next;
  }
}

}  // namespace rb
