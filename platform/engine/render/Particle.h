#pragma once
#include <glm/glm.hpp>

namespace rb {

/// One camera-facing, alpha-blended, soft round billboard.
struct Particle {
  glm::vec3 position{0.0f};  ///< world centre
  float size = 1.0f;         ///< world width and height
  glm::vec4 color{1.0f};     ///< alpha scales the coverage
};

}  // namespace rb
