#pragma once
#include <limits>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class Collider;
class GameObject;
class RigidBody;

/// How RigidBody::AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,          ///< newtons (N·m for torque), applied over the next physics step
  Acceleration,   ///< m/s² (rad/s²), whatever the mass
  Impulse,        ///< N·s (N·m·s), applied at once at the next step
  VelocityChange  ///< m/s (rad/s), whatever the mass
};

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Hit, Ignore };

/// One hit of a ray or sweep.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  ///< the collider's body; empty for a static collider
  Vector3 point{0.0f};       ///< world-space point of the hit
  Vector3 normal{0.0f};      ///< surface normal at the point, facing the query
  float distance = 0.0f;     ///< along the query's direction from its origin
  /// The collider's object, or nullptr once it is gone.
  GameObject* gameObject() const;
};

/// A contact between two solid colliders, as one of them sees it.
struct Collision {
  Ref<Collider> collider;    ///< the other collider
  Ref<RigidBody> rigidbody;  ///< the other collider's body; empty when it is static
  Ref<GameObject> gameObject;
  Vector3 point{0.0f};         ///< the first contact point, world space
  Vector3 normal{0.0f};        ///< at the point, from the other object towards this one
  float relativeSpeed = 0.0f;  ///< speed of the two surfaces at the point just before the step
};

/// Queries and settings of the 3D physics world (the running engine's PhysicsWorld).
/// Queries see every enabled collider as it stands now (a collider added this frame included).
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest hit of the ray along `direction` (need not be unit length) within maxDistance
  /// on the layers of `layerMask`. A zero direction hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Hit);
  /// Every collider the ray hits (one hit each, its nearest), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Hit);
  /// The nearest hit on the segment from `start` to `end`.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Hit);
  /// The first collider a sphere of `radius` moving along `direction` touches; `distance` is how
  /// far its centre travelled.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Hit);

  /// Makes colliders on layers `a` and `b` pass through each other (or touch again).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace rb
