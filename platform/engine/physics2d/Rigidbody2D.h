#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// How the 2D world moves a body: by forces and gravity, only by its transform, or not at all.
enum class BodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<BodyType2D> {
  static constexpr std::array<std::string_view, 3> names = {"Dynamic", "Kinematic", "Static"};
};

/// Puts the object's 2D colliders on one body of the 2D world. A dynamic body moves the object
/// (x, y and the rotation about z); kinematic and static bodies follow the object's transform.
/// Velocities set here reach the body at the next physics step; reads give the velocity after
/// the last step.
class Rigidbody2D : public Component {
 public:
  static void Register(TypeRegistry& registry);

  BodyType2D bodyType = BodyType2D::Dynamic;
  /// Multiplies the world's gravity for this body.
  float gravityScale = 1;

  bool isKinematic() const { return bodyType == BodyType2D::Kinematic; }
  /// Kinematic, or dynamic again.
  void SetKinematic(bool kinematic) {
    bodyType = kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic;
  }

  /// Units per second.
  const Vector2& velocity() const { return velocity_; }
  void SetVelocity(const Vector2& velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
  }
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    angularVelocitySet_ = true;
  }

 private:
  friend class Physics2DWorld;
  Vector2 velocity_{0, 0};
  float angularVelocity_ = 0;
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
};

}  // namespace rb
