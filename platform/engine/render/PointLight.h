#pragma once
#include <glm/glm.hpp>

namespace rb {

/// A light at a point that fades to nothing at `range`.
struct PointLight {
  bool enabled = true;
  glm::vec3 position{0.0f};
  glm::vec3 color{1.0f};
  float range = 10.0f;
  float intensity = 1.0f;
};

}  // namespace rb
