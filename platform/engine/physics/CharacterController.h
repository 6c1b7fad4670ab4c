#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace rb {

class TypeRegistry;

/// Which sides of the capsule touched something during a Move (bits, combined with |).
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

/// An upright capsule moved by game code rather than by the simulation: Move slides it along
/// static and kinematic geometry, climbs steps up to stepOffset, stays off slopes steeper than
/// slopeLimit, and places the transform at once. Simulated bodies are pushed by it, triggers
/// see it. Disabled, it neither moves nor touches anything.
class CharacterController : public Collider {
 public:
  static void Register(TypeRegistry& registry);

  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Overall height, both caps included (at least twice the radius).
  float height() const { return height_; }
  void SetHeight(float height);

  float stepOffset = 0.3f;   ///< highest ledge climbed without jumping, metres
  float slopeLimit = 45.0f;  ///< steepest walkable slope, degrees
  float skinWidth = 0.02f;   ///< gap kept from surfaces so that sweeps never start inside them

  /// Moves by `delta` (world space) as far as the geometry allows; returns what it touched.
  CollisionFlags Move(const Vector3& delta);
  /// Touched walkable ground during the last Move.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }

 private:
  /// Moves `position` (of the capsule's centre) by `motion`, sliding along what it hits (walls
  /// only when `horizontal`; a vertical move stops at its first hit, whose point goes to
  /// `contact`); returns the sides it touched.
  CollisionFlags Slide(Vector3& position, Vector3 motion, bool horizontal,
                       Vector3* contact = nullptr) const;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace rb
