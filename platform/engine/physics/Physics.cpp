/*
 * Forwards the static physics calls to the PhysicsWorld that is current, so game code needs no
 * reference to it. Running is the shared gate: with no world it logs an error, and the caller then
 * falls back to no hit, an empty list or no action.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace rb {
namespace {
PhysicsWorld* Running() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) Log::Error("physics", "a physics query ran with no engine running; it hits nothing");
  return world;
}
}  // namespace

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = Running();
  // A false result leaves `hit` as the caller passed it, so it must not be read then.
  return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
  PhysicsWorld* world = Running();
  if (!world) return {};
  return world->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggers triggers) {
  // The difference need not be unit length because the world normalises it, and its length is the
  // limit: from (0, 0, 0) to (3, 4, 0) the ray runs 5 units. Equal ends give a zero direction,
  // which hits nothing.
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggers triggers) {
  PhysicsWorld* world = Running();
  return world &&
         world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* world = Running()) world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* world = Running();
  // Layers count as colliding when there is no world.
  return world && world->GetIgnoreLayerCollision(a, b);
}

}  // namespace rb
