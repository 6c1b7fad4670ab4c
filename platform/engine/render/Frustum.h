#pragma once
#include <array>
#include <glm/glm.hpp>

namespace rb {

/// The six planes of a view-projection's clip volume (perspective or orthographic), for culling
/// bounding spheres before they are drawn.
class Frustum {
 public:
  /// The volume that `viewProjection` maps into OpenGL's clip cube.
  explicit Frustum(const glm::mat4& viewProjection);
  /// Whether any part of the sphere may be inside (a sphere near a corner can pass while outside).
  bool Touches(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz inward normal (unit), w offset
};

}  // namespace rb
