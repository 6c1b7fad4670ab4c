/*
 * Answers ray, sphere and character sweeps by asking the Bullet collision world and turning its
 * results into engine hits. The public queries reduce direction and distance to a unit vector and
 * a finite length through QueryLine, then run a library test with a callback whose needsCollision
 * drops unwanted bodies before their shapes are tested. FillHit translates what is left. The
 * character sweep takes its end points directly and has a stricter callback of its own. Distances
 * come from the library's hit fraction times the length of the line.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

#include "engine/core/GameObject.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"

namespace rb {
namespace {

// Longest ray or sweep; an infinite query stops here.
constexpr float kFarthest = 100000.0f;

/// Which query results a filter lets through.
struct QueryFilter {
  int layerMask = Physics::kAllLayers;
  QueryTriggers triggers = QueryTriggers::Hit;
  const Collider* skip = nullptr;

  // The mask is shifted as unsigned because a mask with bit 31 set is a negative int. With mask
  // 0b100 a collider on layer 2 passes and one on layer 3 does not. Library objects without a
  // PhysicsBody are refused, which lets FillHit use the owner unchecked.
  bool Accepts(const btCollisionObject* object) const {
    const PhysicsBody* b = PhysicsBody::Of(object);
    if (!b || b->collider == skip) return false;
    if (triggers == QueryTriggers::Ignore && b->collider->isTrigger()) return false;
    return (static_cast<unsigned>(layerMask) >> b->collider->gameObject().layer()) & 1u;
  }
};

// Keeps the nearest accepted hit. The override replaces the library's own group and mask test, so
// the filter alone decides.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  QueryFilter filter;
};

// Collects every accepted hit in parallel arrays, in no useful order; RaycastAll sorts them.
struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, QueryFilter f)
      : AllHitsRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  QueryFilter filter;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  QueryFilter filter;
};

/// A character's sweep: solid static and kinematic geometry on layers it collides with, and
/// only surfaces it moves into (not those it is leaving).
struct CharacterSweep : btCollisionWorld::ClosestConvexResultCallback {
  CharacterSweep(const btVector3& from, const btVector3& to, const Collider& self, int mask)
      : ClosestConvexResultCallback(from, to), self_(self), mask_(mask), motion_(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b =
        PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Dynamic bodies are passed through, so a simulated crate never stops the character's sweep;
    // the capsule itself is left out because it overlaps its own start.
    if (!b || b->collider == &self_ || b->collider->isTrigger() ||
        b->kind == PhysicsBody::Kind::Dynamic)
      return false;
    return (static_cast<unsigned>(mask_) >> b->collider->gameObject().layer()) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A character touching a wall and walking away from it would otherwise hit that wall at
    // fraction 0 and be stuck. Returning 1 without calling the base records nothing and leaves the
    // rest of the sweep open to other hits. Sliding exactly along a surface (a dot product of 0)
    // is let through as well.
    if (normal.dot(motion_) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const Collider& self_;
  int mask_;
  btVector3 motion_;
};

/// Normalised direction and length of a query, clamped to kFarthest; false for a zero or
/// non-finite direction.
bool QueryLine(const Vector3& direction, float maxDistance, Vector3& unit, float& length) {
  const float size = glm::length(direction);
  // The negated comparisons also catch NaN, in the direction as in the distance. Direction (0, 0,
  // 5) with distance 10 gives unit (0, 0, 1) and length 10; an infinite distance becomes 100000,
  // and a distance of 0 fails at the return below.
  if (!(size > 1e-12f) || !std::isfinite(size) || !(maxDistance >= 0)) return false;
  unit = direction / size;
  length = std::min(maxDistance, kFarthest);
  return length > 0;
}

void FillHit(RaycastHit& hit, const btCollisionObject* object, const btVector3& point,
             btVector3 normal, float distance, const Vector3& direction) {
  // The owner is there because the callbacks refuse objects without one. The normal is turned
  // against the query: a ray going down that reports a normal pointing down gets it flipped up.
  const PhysicsBody* b = PhysicsBody::Of(object);
  if (normal.dot(ToBt(direction)) > 0) normal = -normal;  // the back of a mesh triangle
  hit.collider = b->collider;
  hit.rigidbody = b->collider->attachedRigidbody();
  hit.point = ToGlm(point);
  hit.normal = ToGlm(normal.normalized());
  hit.distance = distance;
}

}  // namespace

bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                             float maxDistance, int layerMask, QueryTriggers triggers,
                             const Collider* skip) const {
  Vector3 unit;
  float length = 0;
  if (!QueryLine(direction, maxDistance, unit, length)) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  ClosestRay ray(from, to, QueryFilter{layerMask, triggers, skip});
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  // The fraction is measured on the clamped line from `from` to `to`: 0.25 of a length of 40 is a
  // distance of 10.
  FillHit(hit, ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
          static_cast<float>(ray.m_closestHitFraction) * length, unit);
  return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance, int layerMask,
                                                   QueryTriggers triggers) const {
  std::vector<RaycastHit> out;
  Vector3 unit;
  float length = 0;
  if (!QueryLine(direction, maxDistance, unit, length)) return out;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  AllRays rays(from, to, QueryFilter{layerMask, triggers, nullptr});
  world_.rayTest(from, to, rays);
  // A mesh reports every triangle it crosses: each collider keeps its nearest hit.
  struct Found {
    std::uint64_t order;
    btScalar fraction;
    // Position in the callback's parallel arrays, which stay unsorted while the Found entries
    // move.
    int index;
  };
  std::vector<Found> found;
  for (int i = 0; i < rays.m_collisionObjects.size(); ++i) {
    found.push_back(
        {PhysicsBody::Of(rays.m_collisionObjects[i])->order, rays.m_hitFractions[i], i});
  }
  // The first sort groups hits by collider with the nearest in front, so unique keeps that one;
  // the second puts the survivors in order of distance. Hits (order 7, 0.6), (7, 0.2), (4, 0.5)
  // become (4, 0.5), (7, 0.2), (7, 0.6), lose the last, and end as (7, 0.2), (4, 0.5). Equal
  // fractions fall back on the order, so the result is repeatable.
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.order != y.order ? x.order < y.order : x.fraction < y.fraction;
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& x, const Found& y) { return x.order == y.order; }),
              found.end());
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.order < y.order;
  });
  for (const Found& f : found) {
    RaycastHit& hit = out.emplace_back();
    FillHit(hit, rays.m_collisionObjects[f.index], rays.m_hitPointWorld[f.index],
            rays.m_hitNormalWorld[f.index], static_cast<float>(f.fraction) * length, unit);
  }
  return out;
}

bool PhysicsQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                RaycastHit& hit, float maxDistance, int layerMask,
                                QueryTriggers triggers) const {
  Vector3 unit;
  float length = 0;
  // A zero, negative or NaN radius finds nothing.
  if (!(radius > 0) || !QueryLine(direction, maxDistance, unit, length)) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  btSphereShape sphere(radius);
  ClosestSweep sweep(from, to, QueryFilter{layerMask, triggers, nullptr});
  world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                         btTransform(btQuaternion::getIdentity(), to), sweep);
  if (!sweep.hasHit()) return false;
  FillHit(hit, sweep.m_hitCollisionObject, sweep.m_hitPointWorld, sweep.m_hitNormalWorld,
          static_cast<float>(sweep.m_closestHitFraction) * length, unit);
  return true;
}

bool PhysicsQueries::SweepCharacter(const PhysicsBody& body, const Collider& self, int mask,
                                    const Vector3& from, const Vector3& to,
                                    PhysicsWorld::SweepHit& hit) const {
  const btVector3 start = ToBt(from), end = ToBt(to);
  CharacterSweep sweep(start, end, self, mask);
  // The cast holds because a CharacterController's shape is built as a capsule, which is convex.
  // The rotation is identity at both ends as the capsule stays upright, and `from` and `to` are
  // places of its centre, since no offset is added.
  world_.convexSweepTest(static_cast<const btConvexShape*>(body.shape.get()),
                         btTransform(btQuaternion::getIdentity(), start),
                         btTransform(btQuaternion::getIdentity(), end), sweep);
  if (!sweep.hasHit()) return false;
  hit.distance = static_cast<float>(sweep.m_closestHitFraction) * glm::length(to - from);
  hit.point = ToGlm(sweep.m_hitPointWorld);
  hit.normal = ToGlm(sweep.m_hitNormalWorld.normalized());
  return true;
}

}  // namespace rb
