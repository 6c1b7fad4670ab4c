#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A 2D shape on the object's body (its Rigidbody2D, or a static body when it has none), in the
/// plane of the object's x and y. Sizes scale with the object's lossy scale. A trigger overlaps
/// without pushing and reports OnTriggerEnter2D / OnTriggerExit2D to the behaviours of both
/// objects (when at least one of the two has a Rigidbody2D); a switched-off collider leaves the
/// world.
class Collider2D : public Behaviour {
 public:
  enum class Shape { Box, Circle };
  static void Register(TypeRegistry& registry);

  virtual Shape shape() const = 0;

  bool isTrigger = false;
  /// The shape's centre relative to the object's position.
  Vector2 offset{0, 0};
};

/// A rectangle of `size`, turned with the object.
class BoxCollider2D : public Collider2D {
 public:
  static void Register(TypeRegistry& registry);
  Shape shape() const override { return Shape::Box; }

  Vector2 size{1, 1};
};

/// A circle of `radius`.
class CircleCollider2D : public Collider2D {
 public:
  static void Register(TypeRegistry& registry);
  Shape shape() const override { return Shape::Circle; }

  float radius = 0.5f;
};

/// Registers the 2D physics components.
void RegisterPhysics2DTypes(TypeRegistry& registry);

}  // namespace rb
