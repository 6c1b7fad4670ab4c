#pragma once
#include <glm/glm.hpp>

namespace rb {

/// The frame's sun: parallel light from one direction.
struct DirectionalLight {
  bool enabled = true;
  glm::vec3 direction{0.3f, -1.0f, 0.5f};  ///< direction the light travels (need not be unit)
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool shadows = true;  ///< casts shadows when the quality level has them
};

}  // namespace rb
