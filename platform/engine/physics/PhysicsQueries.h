#pragma once
#include <vector>

#include "engine/core/MathTypes.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionWorld;

namespace rb {

class Collider;
struct PhysicsBody;

/// The ray, sphere and character sweeps of the physics world against the library's collision
/// world as it stands; the world brings its bodies up to date before it asks.
class PhysicsQueries {
 public:
  explicit PhysicsQueries(btCollisionWorld& world) : world_(world) {}

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               int layerMask, QueryTriggers triggers, const Collider* skip) const;
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, int layerMask,
                                     QueryTriggers triggers) const;
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance, int layerMask, QueryTriggers triggers) const;
  /// The sweep of the character's capsule (`body`, of collider `self`) from `from` to `to`
  /// against solid static and kinematic geometry on the layers of `mask`.
  bool SweepCharacter(const PhysicsBody& body, const Collider& self, int mask, const Vector3& from,
                      const Vector3& to, PhysicsWorld::SweepHit& hit) const;

 private:
  btCollisionWorld& world_;
};

}  // namespace rb
