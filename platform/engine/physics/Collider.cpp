/*
 * Holds the settings of the collider components and keeps the physics world informed of them.
 * Enabling adds a collider to the current world and disabling removes it; a setter that accepts
 * its value stores it and calls ShapeChanged, which asks for a rebuild. Sizes that fail their
 * check are logged and dropped without a rebuild. A mesh collider keeps only its sources, and
 * ResolveMesh picks among them when asked.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace rb {

template <>
struct EnumNames<CapsuleDirection> {
  // Same order as the CapsuleDirection enumerators, so that each name matches its value.
  static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

namespace {
/// A size or radius must be positive and finite; anything else keeps the old value.
bool Positive(const Collider& c, const char* what, float value) {
  // NaN fails the first comparison; infinity passes it and is caught by isfinite.
  if (value > 0 && std::isfinite(value)) return true;
  Log::Error("physics", "object '{}': {} must be above zero (got {}); keeping the old value",
             c.gameObject().name(), what, value);
  return false;
}

/// Registers a collider class with the fields every collider has.
template <class T>
TypeBuilder<T> RegisterCollider(TypeRegistry& r, std::string name) {
  // The builder is returned so that each collider class can chain its own properties after the
  // shared ones. They go through the setters, so loaded values get the same checks and rebuilds as
  // values set by code.
  TypeBuilder<T> builder = r.Register<T>(std::move(name));
  builder.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
      .Property("center", &Collider::center, &Collider::SetCenter)
      .Property("friction", &Collider::friction, &Collider::SetFriction)
      .Property("bounciness", &Collider::bounciness, &Collider::SetBounciness);
  return builder;
}
}  // namespace

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  // A negative friction is stored as 0 without a log line.
  material_.friction = std::max(0.0f, friction);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  // Limited to the range 0 to 1, so 1.5 is stored as 1.
  material_.bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

// Disabled bodies are passed over, so a collider whose only RigidBody is off counts as static.
RigidBody* Collider::attachedRigidbody() const {
  // Asked for every contact delivered, so it must not allocate.
  return gameObject().FindComponent<RigidBody>(
      [](const RigidBody& rb) { return rb.isActiveAndEnabled(); });
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Remove(*this);
}

// Without a current world the new value is simply kept in the component.
void Collider::ShapeChanged() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(*this);
}

void BoxCollider::Register(TypeRegistry& r) {
  RegisterCollider<BoxCollider>(r, "BoxCollider")
      .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const Vector3& size) {
  // The smallest axis decides: (2, 0, 1) is refused as a whole because of its 0, and the old size
  // stays.
  if (!Positive(*this, "BoxCollider size", std::min({size.x, size.y, size.z}))) return;
  size_ = size;
  ShapeChanged();
}

void SphereCollider::Register(TypeRegistry& r) {
  RegisterCollider<SphereCollider>(r, "SphereCollider")
      .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
  if (!Positive(*this, "SphereCollider radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::Register(TypeRegistry& r) {
  RegisterCollider<CapsuleCollider>(r, "CapsuleCollider")
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float radius) {
  if (!Positive(*this, "CapsuleCollider radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!Positive(*this, "CapsuleCollider height", height)) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

void MeshCollider::Register(TypeRegistry& r) {
  RegisterCollider<MeshCollider>(r, "MeshCollider")
      .Property("mesh", &MeshCollider::meshName, &MeshCollider::SetMeshName);
}

void MeshCollider::SetMeshName(std::string name) {
  meshName_ = std::move(name);
  // ResolveMesh prefers a mesh set by code, so one left here would hide the new name.
  mesh_.reset();
  ShapeChanged();
}

// The name is left alone, so passing null later falls back to it.
void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

// Tries the mesh set by code, then meshName_, then the object's MeshRenderer. The result is not
// stored, so each call looks again and sees a renderer whose mesh has changed since. Callers must
// handle null.
std::shared_ptr<const Mesh> MeshCollider::ResolveMesh() const {
  if (mesh_) return mesh_;
  std::string name = meshName_;
  if (name.empty()) {
    const MeshRenderer* renderer = GetComponent<MeshRenderer>();
    // The renderer's own runtime mesh comes before its mesh name; it is reached only when
    // meshName_ is empty.
    if (renderer && renderer->runtimeMesh()) return renderer->runtimeMesh();
    if (renderer) name = renderer->meshName();
  }
  // Reached with no renderer, or with one that has neither a runtime mesh nor a name.
  if (name.empty()) {
    Log::Error("physics",
               "object '{}': MeshCollider has no mesh (set one, name a primitive or "
               "add a MeshRenderer)",
               gameObject().name());
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const Mesh> mesh = MeshLibrary::Get(AssetCache::Current(), name, error);
  if (!mesh) Log::Error("physics", "object '{}': MeshCollider: {}", gameObject().name(), error);
  return mesh;
}

}  // namespace rb
