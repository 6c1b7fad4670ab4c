#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"

#include "engine/physics/ColliderPointer.h"
#include "engine/physics/Physics.h"

namespace rb {

class CharacterController;
class CharacterJoint;
class Collider;
class DebugLines;
class InputState;
class World;
struct PhysicsBody;
struct TimeState;

/// The 3D simulation (Bullet, double precision). Colliders join it when enabled and leave when
/// disabled or destroyed. Each OnPhysicsStep places static and kinematic bodies where their
/// transforms are, steps exactly once by the fixed time step, writes simulated bodies back to
/// their transforms, then delivers the contacts that began, lasted or ended in that step, in the
/// creation order of the colliders of each pair. Owned by the Engine; one runs at a time.
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld(World& world, const TimeState& time, const InputState& input, DebugLines& lines);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's physics world, or nullptr.
  static PhysicsWorld* Current();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);

  /// Queries; see Physics. `skip` is a collider the query passes through (a mover's own).
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               int layerMask, QueryTriggers triggers, const Collider* skip = nullptr);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, int layerMask, QueryTriggers triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance, int layerMask, QueryTriggers triggers);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// The layers a collider on `layer` touches, as a query mask.
  int CollisionMask(int layer) const;

  /// How far the character's capsule, centred at `from`, moves towards `to` before it touches
  /// solid static or kinematic geometry it collides with; false when the way is free.
  struct SweepHit {
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
  };
  bool SweepCharacter(const CharacterController& character, const Vector3& from, const Vector3& to,
                      SweepHit& hit);
  /// Moves the character's body to where its transform now is (after a Move).
  void PlaceCharacter(CharacterController& character);

  /// Called by the components.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  /// Rebuilds the collider's body before the next step or query (its shape or body changed).
  void Rebuild(Collider& collider);
  /// Joins the two bodies of `joint` from the next step on (while both are in the world).
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);

  /// Number of bodies (colliders taking part).
  size_t bodyCount() const;

  void OnInput() override;
  void OnPhysicsStep(float fixedDeltaTime) override;
  void OnAnimate(float deltaTime) override;
  void OnAfterLateUpdate(float deltaTime) override;

 private:
  struct Impl;
  /// Makes the body and shape of a collider from its current settings.
  void Build(PhysicsBody& body);
  void Teardown(PhysicsBody& body);
  /// Rebuilds the bodies asked for since the last time (before a step or a query).
  void FlushRebuilds();
  /// Places static and kinematic bodies at their transforms, applies what game code asked of
  /// the simulated ones.
  void SyncBodies();
  /// Writes the simulated poses and velocities back.
  void WriteBack();
  /// Makes the library's constraint of each joint whose bodies are both there and have none.
  void SyncJoints();

  World& world_;
  const TimeState& time_;
  const InputState& input_;
  DebugLines& lines_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> ignored_{};  // bit b of row a: layers a and b pass through
  ColliderPointer pointer_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rb
