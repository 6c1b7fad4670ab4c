#pragma once
#include <glm/glm.hpp>

namespace rb {

/// Fog that grows linearly with distance from the camera: none before `start`, full at `end`.
struct LinearFog {
  bool enabled = false;
  float start = 0.0f;
  float end = 300.0f;
  glm::vec3 color{0.5f};
};

}  // namespace rb
