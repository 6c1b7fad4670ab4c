#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class b2World;
class b2Body;
class b2Fixture;

namespace rb {

class Collider2D;
class DebugLines;
class GameObject;
class Rigidbody2D;
class World;

/// The 2D physics world (Box2D), one step per physics step of the frame.
///
/// Before each step every enabled 2D collider on an active object is on a body: the body of
/// the object's Rigidbody2D, or a static one. Kinematic and static bodies are put where their
/// object is; a dynamic body too when something else moved its object since the last step.
/// After the step dynamic bodies write x, y and the rotation about z back to their object.
///
/// Positions are the object's world x and y, except for objects whose place the plane-position
/// source gives (UI elements on a canvas: the layout's pivot point, in reference pixels). Such
/// objects share the plane with the rest but only meet each other in practice; their bodies
/// follow the layout, so a dynamic body there is simulated as kinematic (reported once).
///
/// Trigger overlaps are worked out after each step; enters and exits are delivered after that,
/// exits first, each pair once, to the enabled behaviours of both objects. A handler may destroy
/// anything; a pair whose collider is gone is skipped.
class Physics2DWorld : public EngineSystem {
 public:
  /// Where an object lies in the plane when not at its transform's x and y, or nullopt.
  using PlanePosition = std::function<std::optional<Vector2>(const GameObject&)>;

  Physics2DWorld(World& world, DebugLines& lines);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  void SetPlanePosition(PlanePosition source) { planePosition_ = std::move(source); }
  /// Units per second squared; (0, -9.81) at first.
  void SetGravity(const Vector2& gravity);

  void OnPhysicsStep(float fixedDeltaTime) override;
  /// Draws the colliders (not those placed by the plane-position source) while the Colliders
  /// layer is shown.
  void OnAfterLateUpdate(float deltaTime) override;

 private:
  struct Body;
  struct Shape;
  /// A trigger overlap, by the two shapes' numbers (lower first).
  struct Pair {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void Sync();
  Body& BodyFor(GameObject& object);
  void SyncShape(Collider2D& collider);
  void PlaceBodies();
  void WriteBack();
  std::map<PairKey, Pair> FindOverlaps() const;
  void Deliver(const Pair& pair, bool enter);
  Vector2 PlaneOf(const GameObject& object, bool& placedBySource) const;

  World& world_;
  DebugLines& lines_;
  PlanePosition planePosition_;
  std::unique_ptr<b2World> b2world_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<std::unique_ptr<Shape>> shapes_;
  std::map<const GameObject*, Body*> bodyOf_;    // looked up only, never walked
  std::map<const Collider2D*, Shape*> shapeOf_;  // looked up only, never walked
  std::map<PairKey, Pair> overlaps_;
  std::uint64_t nextShape_ = 0;
};

}  // namespace rb
