/*
 * Keeps each transform's local values and works out its world placement only when something reads
 * it. Setters change the local values and mark the subtree stale through Moved; a later read of a
 * stale placement runs Refresh, which rebuilds it from the parent chain. Re-parenting goes through
 * AddChild and RemoveChild, which keep every child's siblingSlot_ equal to its index in the
 * parent's children_ and report the change to the world. Placement and child list are mutable
 * caches, so const reads can write to them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace rb {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Stores the point in the parent's space: under an unrotated parent at (10, 0, 0) with scale 2,
// world (14, 0, 0) becomes local (2, 0, 0).
void Transform::SetPosition(const Vector3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

void Transform::SetRotation(const Quaternion& world) {
  Quaternion q = glm::normalize(world);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  Moved();
}

void Transform::Refresh() const {
  // A fresh transform has only fresh ancestors, so the stale ones are this one and the ancestors
  // up to the first fresh one. Worked out from the top, each from its parent's placement. The
  // list is kept between calls so that reading a placement allocates nothing.
  static thread_local std::vector<const Transform*> stale;
  stale.clear();
  for (const Transform* t = this; t && t->worldStale_; t = t->parent_) stale.push_back(t);
  for (auto it = stale.rbegin(); it != stale.rend(); ++it) {
    const Transform& t = **it;
    const Matrix4 local = glm::translate(Matrix4(1), t.localPosition_) *
                          glm::mat4_cast(t.localRotation_) * glm::scale(Matrix4(1), t.localScale_);
    // The parent is fresh by now: it was either rebuilt one step earlier or is the ancestor where
    // the climb stopped.
    if (const Transform* parent = t.parent_) {
      t.world_.matrix = parent->world_.matrix * local;
      t.world_.rotation = parent->world_.rotation * t.localRotation_;
      t.world_.scale = parent->world_.scale * t.localScale_;
    } else {
      t.world_ = {local, t.localRotation_, t.localScale_};
    }
    t.worldStale_ = false;
  }
}

void Transform::MarkStale() {
  VisitHierarchy([](Transform& t) {
    if (t.worldStale_) return false;  // and so is everything under it
    t.worldStale_ = true;
    return true;
  });
}

// Steps over holes instead of compacting, so a VisitHierarchy walk leaves the slots untouched.
Transform* Transform::FirstChild() const {
  for (std::size_t i = firstChild_; i < children_.size(); ++i) {
    if (children_[i]) return children_[i];
  }
  return nullptr;
}

Transform* Transform::NextSibling() const {
  if (!parent_) return nullptr;
  const std::vector<Transform*>& siblings = parent_->children_;
  for (std::size_t i = siblingSlot_ + 1; i < siblings.size(); ++i) {
    if (siblings[i]) return siblings[i];
  }
  return nullptr;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorld()) * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  // Undoes rotation only; position and scale have no effect on a direction.
  return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Rotation::LookRotation(dir, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Rotation::AngleAxis(degrees, axis);
  // With the point at (1, 0, 0) and the object at (3, 0, 0), 180 degrees about Y turns the offset
  // (2, 0, 0) into (-2, 0, 0), giving (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  localRotation_ = glm::normalize(localRotation_ * Rotation::Euler(degrees));
  Moved();
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return true;
  // Only a transform with children can be asked to go under one of its own descendants.
  if (newParent == this || (newParent && childCount() > 0 && newParent->IsChildOf(*this)))
    return false;
  // Read before unlinking, since these values depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) parent_->RemoveChild(*this);
  parent_ = newParent;
  if (parent_) parent_->AddChild(*this);
  Moved();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    for (int i = 0; i < 3; ++i) {
      // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens to
      // almost zero gets 0 instead of a huge quotient.
      localScale_[i] = std::abs(parentScale[i]) > 1e-6f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    Moved();
  }
  gameObject().OnParentChanged();
  return true;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  parent_->RemoveChild(*this);
  parent_ = nullptr;
  Moved();
}

void Transform::AddChild(Transform& child) {
  child.siblingSlot_ = children_.size();
  children_.push_back(&child);
  gameObject().world().HierarchyChanged();
}

// Removing B from [A, B, C, D] leaves a hole; removing A then moves firstChild_ past both slots to
// 2 and brings holes_ back to 0.
void Transform::RemoveChild(Transform& child) {
  children_[child.siblingSlot_] = nullptr;
  ++holes_;
  gameObject().world().HierarchyChanged();
  while (children_.size() > firstChild_ && !children_.back()) {
    children_.pop_back();
    --holes_;
  }
  while (firstChild_ < children_.size() && !children_[firstChild_]) {
    ++firstChild_;
    --holes_;
  }
  if (firstChild_ == children_.size()) {
    children_.clear();
    firstChild_ = 0;
  } else if (firstChild_ + holes_ > 32 && (firstChild_ + holes_) * 2 > children_.size()) {
    // Reached once dead slots exceed both 32 and half the list: 36 of 70 compacts, 35 does not.
    // The cost is thus spread over many removals.
    Compact();
  }
}

void Transform::Compact() const {
  std::size_t kept = 0;
  for (std::size_t i = firstChild_; i < children_.size(); ++i) {
    if (Transform* child = children_[i]) {
      child->siblingSlot_ = kept;
      children_[kept++] = child;
    }
  }
  children_.resize(kept);
  firstChild_ = 0;
  holes_ = 0;
}

std::span<Transform* const> Transform::children() const {
  if (holes_ > 0) Compact();
  return std::span<Transform* const>(children_).subspan(firstChild_);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children()[static_cast<size_t>(index)];
}

// Each name is looked up among direct children only, and the first match is final: if it lacks the
// rest of the path, a later sibling of the same name is not tried. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children()) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    // With holes gone, the distance from firstChild_ counts only real children.
    if (parent_->holes_ > 0) parent_->Compact();
    return static_cast<int>(siblingSlot_ - parent_->firstChild_);
  }
  return gameObject().world().RootIndexOf(gameObject());
}

}  // namespace rb
