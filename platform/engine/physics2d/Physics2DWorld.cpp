/*
 * Mirrors the 2D colliders and rigidbodies into a Box2D world, steps it and brings the result
 * back. OnPhysicsStep fixes the order: Sync matches bodies and fixtures to the live components,
 * PlaceBodies pushes poses and requested velocities in, and WriteBack copies the outcome to the
 * objects after the step. FindOverlaps then lists the trigger pairs, and Deliver reports what
 * changed against overlaps_. The two vectors own the records; the lookup maps and each fixture's
 * user data only point at them, so a record must leave all of these together.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace rb {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
/// The smallest half extent or radius a shape gets; Box2D cannot work with flat shapes.
constexpr float kSmallestExtent = 0.005f;
/// How far an object may drift from where a dynamic body put it before it counts as moved.
constexpr float kMovedTolerance = 1e-4f;

// A value outside the enum falls through to static, the type that never moves.
b2BodyType ToBox2D(BodyType2D type) {
  switch (type) {
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

b2Vec2 ToBox2D(const Vector2& v) { return {v.x, v.y}; }

/// The size of a shape as Box2D builds it: scaled, and never flat.
struct ShapeSize {
  Collider2D::Shape kind;
  Vector2 halfExtents;
  float radius;
  Vector2 center;
  bool trigger;
  bool operator==(const ShapeSize&) const = default;
};

}  // namespace

struct Physics2DWorld::Body {
  Ref<GameObject> object;
  // The Ref no longer leads to the address once the object is destroyed, yet Sync needs it to find
  // the map entry.
  const GameObject* key = nullptr;  // its entry in bodyOf_, kept after the object is gone
  Ref<Rigidbody2D> rigidbody;
  b2Body* body = nullptr;
  bool seen = false;
  bool placedBySource = false;  // a UI element: follows the layout, never written back
  bool reportedDynamicOnUi = false;
  Vector2 written{0, 0};  // where the last write-back put the object
  float writtenAngle = 0;
  bool hasWritten = false;
};

// Fixtures hold this record's address, so it has to stay put while shapes_ grows; the unique_ptr
// sees to that.
struct Physics2DWorld::Shape {
  Ref<Collider2D> collider;
  const Collider2D* key = nullptr;  // its entry in shapeOf_
  Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  ShapeSize size{};
  // Counts up and is not reused, unlike an address, so a new collider cannot be taken for an old
  // one in overlaps_.
  std::uint64_t id = 0;
  bool seen = false;
  bool reportedFlat = false;
};

Physics2DWorld::Physics2DWorld(World& world, DebugLines& lines)
    : world_(world), lines_(lines), b2world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}

// Defined here because the unique_ptr members need the complete Body, Shape and b2World to destroy
// them.
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::SetGravity(const Vector2& gravity) { b2world_->SetGravity(ToBox2D(gravity)); }

// Writes the flag on both paths, so an object the source stops placing goes back to its
// transform's position.
Vector2 Physics2DWorld::PlaneOf(const GameObject& object, bool& placedBySource) const {
  if (planePosition_) {
    if (std::optional<Vector2> p = planePosition_(object)) {
      placedBySource = true;
      return *p;
    }
  }
  placedBySource = false;
  const Vector3 p = object.transform().position();
  return {p.x, p.y};
}

Physics2DWorld::Body& Physics2DWorld::BodyFor(GameObject& object) {
  auto it = bodyOf_.find(&object);
  // A new object can get the address of a destroyed one. The Ref check catches that: a fresh body
  // takes over the map entry, and Sync sweeps the old one.
  if (it != bodyOf_.end() && it->second->object.get() == &object) return *it->second;
  auto body = std::make_unique<Body>();
  body->object = &object;
  body->key = &object;
  b2BodyDef def;
  // Only a starting type; PlaceBodies sets the real one before the step.
  def.type = b2_staticBody;
  body->body = b2world_->CreateBody(&def);
  Body& made = *body;
  bodies_.push_back(std::move(body));
  bodyOf_[&object] = &made;
  return made;
}

void Physics2DWorld::SyncShape(Collider2D& collider) {
  Body& body = BodyFor(collider.gameObject());
  body.seen = true;
  auto it = shapeOf_.find(&collider);
  Shape* shape =
      it != shapeOf_.end() && it->second->collider.get() == &collider ? it->second : nullptr;
  if (!shape) {
    auto made = std::make_unique<Shape>();
    made->collider = &collider;
    made->key = &collider;
    made->id = nextShape_++;
    shape = made.get();
    shapes_.push_back(std::move(made));
    shapeOf_[&collider] = shape;
  }
  shape->seen = true;
  shape->body = &body;

  // A mirrored object keeps positive sizes: a scale of -2 counts as 2.
  const Vector3 scale = glm::abs(collider.transform().lossyScale());
  ShapeSize size{
      collider.shape(), {0, 0}, 0, collider.offset * Vector2(scale.x, scale.y), collider.isTrigger};
  bool flat = false;
  if (size.kind == Collider2D::Shape::Box) {
    // Box2D takes half sizes: a size of (1, 1) at scale (2, 3) gives half extents (1, 1.5).
    const Vector2 half =
        static_cast<BoxCollider2D&>(collider).size * 0.5f * Vector2(scale.x, scale.y);
    size.halfExtents = glm::max(half, Vector2(kSmallestExtent));
    flat = half.x < kSmallestExtent || half.y < kSmallestExtent;
  } else {
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // gives 1.5.
    const float radius =
        static_cast<CircleCollider2D&>(collider).radius * std::max(scale.x, scale.y);
    size.radius = std::max(radius, kSmallestExtent);
    flat = radius < kSmallestExtent;
  }
  if (flat && !shape->reportedFlat) {
    shape->reportedFlat = true;
    Log::Error(fmt::format("{} on '{}' is too small for the 2D world; it gets the smallest size",
                           collider.type() ? collider.type()->name : "A 2D collider",
                           collider.gameObject().name()));
  }
  // An unchanged fixture is kept, since destroying it would also drop its contacts. A new body,
  // size, offset or trigger flag leads to a rebuild.
  if (shape->fixture && shape->fixture->GetBody() == body.body && shape->size == size) return;
  if (shape->fixture) shape->fixture->GetBody()->DestroyFixture(shape->fixture);
  shape->size = size;
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (size.kind == Collider2D::Shape::Box) {
    box.SetAsBox(size.halfExtents.x, size.halfExtents.y, ToBox2D(size.center), 0);
    def.shape = &box;
  } else {
    circle.m_radius = size.radius;
    circle.m_p = ToBox2D(size.center);
    def.shape = &circle;
  }
  // Mass follows from area: a 2 by 3 box weighs 6.
  def.density = 1;
  def.isSensor = size.trigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(shape);
  // Box2D clones the shape, so the local box and circle may go out of scope afterwards.
  shape->fixture = body.body->CreateFixture(&def);
}

// Mark and sweep: the marks are cleared, set again for what still exists, and whatever stays
// unmarked is destroyed.
void Physics2DWorld::Sync() {
  for (auto& body : bodies_) body->seen = false;
  for (auto& shape : shapes_) shape->seen = false;
  world_.ForEachOfType<Collider2D>([&](Collider2D& collider) {
    if (collider.enabled()) SyncShape(collider);
  });
  // A rigidbody without colliders still gets a body, so its velocity and gravity work.
  world_.ForEachOfType<Rigidbody2D>([&](Rigidbody2D& rigidbody) {
    Body& body = BodyFor(rigidbody.gameObject());
    body.seen = true;
    body.rigidbody = &rigidbody;
  });
  // Shapes go before bodies: destroying a body takes its fixtures with it.
  std::erase_if(shapes_, [&](const std::unique_ptr<Shape>& shape) {
    if (shape->seen) return false;
    if (shape->fixture) shape->fixture->GetBody()->DestroyFixture(shape->fixture);
    auto it = shapeOf_.find(shape->key);
    // Erased only if the entry is still this record's; a newer collider at the same address may
    // have taken it over.
    if (it != shapeOf_.end() && it->second == shape.get()) shapeOf_.erase(it);
    return true;
  });
  std::erase_if(bodies_, [&](const std::unique_ptr<Body>& body) {
    if (body->seen) return false;
    b2world_->DestroyBody(body->body);
    auto it = bodyOf_.find(body->key);
    if (it != bodyOf_.end() && it->second == body.get()) bodyOf_.erase(it);
    return true;
  });
  for (auto& body : bodies_) {
    // A Rigidbody2D removed since: the body turns static.
    if (body->rigidbody && !body->rigidbody->gameObject().GetComponent<Rigidbody2D>()) {
      body->rigidbody.reset();
    }
  }
}

// Must follow Sync, which leaves only bodies whose object was found in this step; the object is
// therefore used without a null check.
void Physics2DWorld::PlaceBodies() {
  for (auto& entry : bodies_) {
    Body& body = *entry;
    GameObject& object = *body.object;
    const Vector2 position = PlaneOf(object, body.placedBySource);
    const float angle = glm::radians(object.transform().eulerAngles().z);
    Rigidbody2D* rigidbody = body.rigidbody.get();
    BodyType2D type = rigidbody ? rigidbody->bodyType : BodyType2D::Static;
    if (type == BodyType2D::Dynamic && body.placedBySource) {
      if (!body.reportedDynamicOnUi) {
        body.reportedDynamicOnUi = true;
        Log::Error(
            fmt::format("Rigidbody2D on '{}': a UI element follows its layout, so its "
                        "body moves as a kinematic one",
                        object.name()));
      }
      type = BodyType2D::Kinematic;
    }
    b2Body& b = *body.body;
    // The type comes before the velocities because Box2D ignores a velocity set on a static body,
    // and new bodies start static.
    if (b.GetType() != ToBox2D(type)) b.SetType(ToBox2D(type));
    if (rigidbody) {
      if (b.GetGravityScale() != rigidbody->gravityScale) {
        b.SetGravityScale(rigidbody->gravityScale);
        b.SetAwake(true);  // a resting body feels the new pull
      }
      // The flags tell a request from game code apart from the value WriteBack left in the same
      // member.
      if (rigidbody->velocitySet_) b.SetLinearVelocity(ToBox2D(rigidbody->velocity_));
      if (rigidbody->angularVelocitySet_) {
        b.SetAngularVelocity(glm::radians(rigidbody->angularVelocity_));
      }
      if (rigidbody->velocitySet_ || rigidbody->angularVelocitySet_) b.SetAwake(true);
      rigidbody->velocitySet_ = rigidbody->angularVelocitySet_ = false;
    }
    // Compares with what the last write-back read from the transform, not with the body, whose
    // angle can pass 360 degrees. A drift of 0.00005 leaves the simulation alone; 0.001 counts as
    // a move.
    const bool movedElsewhere = type != BodyType2D::Dynamic || !body.hasWritten ||
                                glm::distance(position, body.written) > kMovedTolerance ||
                                std::abs(angle - body.writtenAngle) > kMovedTolerance;
    const b2Vec2 now = b.GetPosition();
    // Other types are compared every step, so a kinematic body carried off by its own velocity is
    // put back at its object.
    if (movedElsewhere && (now.x != position.x || now.y != position.y || b.GetAngle() != angle)) {
      b.SetTransform(ToBox2D(position), angle);
    }
  }
}

void Physics2DWorld::WriteBack() {
  for (auto& entry : bodies_) {
    Body& body = *entry;
    b2Body& b = *body.body;
    if (Rigidbody2D* rigidbody = body.rigidbody.get()) {
      rigidbody->velocity_ = {b.GetLinearVelocity().x, b.GetLinearVelocity().y};
      rigidbody->angularVelocity_ = glm::degrees(b.GetAngularVelocity());
    }
    if (b.GetType() != b2_dynamicBody || body.placedBySource) continue;
    Transform& t = body.object->transform();
    const Vector3 p = t.position();
    // Depth z and the tilt about x and y stay as the object has them.
    t.SetPosition({b.GetPosition().x, b.GetPosition().y, p.z});
    Vector3 euler = t.eulerAngles();
    euler.z = glm::degrees(b.GetAngle());
    t.SetEulerAngles(euler);
    // Read back after both setters, so any rounding or angle wrapping in the transform is not
    // mistaken for a move next step.
    const Vector3 written = t.position();
    body.written = {written.x, written.y};
    body.writtenAngle = glm::radians(t.eulerAngles().z);
    body.hasWritten = true;
  }
}

// Queries the tree itself because Box2D makes no contact unless one body is dynamic, which would
// miss a kinematic body entering a static trigger.
std::map<Physics2DWorld::PairKey, Physics2DWorld::Pair> Physics2DWorld::FindOverlaps() const {
  struct Query : b2QueryCallback {
    std::vector<const Shape*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      found.push_back(reinterpret_cast<const Shape*>(fixture->GetUserData().pointer));
      // Returning false would end the query at the first hit.
      return true;
    }
  };
  std::map<PairKey, Pair> overlaps;
  Query query;
  for (const auto& entry : shapes_) {
    const Shape& shape = *entry;
    query.found.clear();
    b2world_->QueryAABB(&query, shape.fixture->GetAABB(0));
    for (const Shape* other : query.found) {
      // Drops the shape itself and the second sighting of a pair: 3 and 7 are kept from 3's query
      // and skipped in 7's.
      if (other->id <= shape.id || other->body == shape.body) continue;
      if (!shape.size.trigger && !other->size.trigger) continue;
      if (!shape.body->rigidbody && !other->body->rigidbody) continue;
      // The query compares only bounding boxes; this tests the real outlines. Boxes and circles
      // have a single child, index 0.
      if (!b2TestOverlap(shape.fixture->GetShape(), 0, other->fixture->GetShape(), 0,
                         shape.body->body->GetTransform(), other->body->body->GetTransform())) {
        continue;
      }
      overlaps.emplace(PairKey(shape.id, other->id), Pair{shape.collider, other->collider});
    }
  }
  return overlaps;
}

void Physics2DWorld::Deliver(const Pair& pair, bool enter) {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider2D>& self = side == 0 ? pair.a : pair.b;
    const Ref<Collider2D>& other = side == 0 ? pair.b : pair.a;
    if (!self || !other) return;
    // Collected first, since a handler may add or remove components while the list is being
    // walked. Each Ref is checked again before its call.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : self->gameObject().components()) {
      if (c->Is<Behaviour>()) receivers.emplace_back(static_cast<Behaviour*>(c.get()));
    }
    for (const Ref<Behaviour>& receiver : receivers) {
      Behaviour* b = receiver.get();
      Collider2D* o = other.get();
      if (!o) return;
      if (!b || !b->isActiveAndEnabled()) continue;
      if (enter) {
        b->OnTriggerEnter2D(*o);
      } else {
        b->OnTriggerExit2D(*o);
      }
    }
  }
}

void Physics2DWorld::OnPhysicsStep(float fixedDeltaTime) {
  Sync();
  PlaceBodies();
  b2world_->Step(fixedDeltaTime, kVelocityIterations, kPositionIterations);
  WriteBack();
  std::map<PairKey, Pair> now = FindOverlaps();
  // With old pairs 1-2 and 1-3 and new pairs 1-3 and 2-4, 1-2 exits and 2-4 enters. A switched-off
  // collider has lost its shape, so its pairs exit here too.
  std::vector<Pair> exits, enters;
  for (const auto& [key, pair] : overlaps_) {
    if (!now.count(key)) exits.push_back(pair);
  }
  for (const auto& [key, pair] : now) {
    if (!overlaps_.count(key)) enters.push_back(pair);
  }
  // Stored before any handler runs; the local lists keep delivery independent of overlaps_.
  overlaps_ = std::move(now);
  for (const Pair& pair : exits) Deliver(pair, false);
  for (const Pair& pair : enters) Deliver(pair, true);
}

void Physics2DWorld::OnAfterLateUpdate(float) {
  if (!lines_.IsShown(DebugLines::Layer::Colliders)) return;
  for (const auto& entry : shapes_) {
    const Shape& shape = *entry;
    const GameObject* object = shape.body->object.get();
    // Handlers may have destroyed objects since the step, while their records last until the next
    // Sync.
    if (!object || shape.body->placedBySource || !shape.collider) continue;
    const float z = object->transform().position().z;
    const b2Transform& xf = shape.body->body->GetTransform();
    const glm::vec4 color =
        shape.size.trigger ? glm::vec4(1.0f, 0.85f, 0.2f, 1.0f) : glm::vec4(0.3f, 1.0f, 0.4f, 1.0f);
    auto at = [&](const b2Vec2& local) {
      const b2Vec2 w = b2Mul(xf, local);
      return glm::vec3(w.x, w.y, z);
    };
    if (shape.size.kind == Collider2D::Shape::Box) {
      const auto& box = static_cast<const b2PolygonShape&>(*shape.fixture->GetShape());
      for (int i = 0; i < box.m_count; ++i) {
        // The vertices already include the offset, and the modulo joins the last corner to the
        // first.
        lines_.Add(at(box.m_vertices[i]), at(box.m_vertices[(i + 1) % box.m_count]), color);
      }
    } else {
      constexpr int kSegments = 24;
      const b2Vec2 c(shape.size.center.x, shape.size.center.y);
      for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * b2_pi * i / kSegments, a1 = 2 * b2_pi * (i + 1) / kSegments;
        lines_.Add(at(c + shape.size.radius * b2Vec2(std::cos(a0), std::sin(a0))),
                   at(c + shape.size.radius * b2Vec2(std::cos(a1), std::sin(a1))), color);
      }
    }
  }
}

}  // namespace rb
