#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// An RGBA colour with components nominally in 0..1 (not clamped).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

/// Rotation helpers in the engine's convention: +X right, +Y up, +Z forward; Euler angles in
/// degrees, applied Z, then X, then Y.
namespace Rotation {
/// The rotation with the given Euler angles in degrees.
Quaternion Euler(const Vector3& degrees);
/// Euler angles in degrees of `q`, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
/// The rotation that turns +Z onto `forward` and keeps `up` as close to +Y as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
/// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Spherical interpolation from `a` to `b`, `t` clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Rotation

}  // namespace rb
