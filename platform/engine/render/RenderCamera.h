#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

/// The camera of a frame, in the engine convention: it looks along its local +Z with +Y up.
struct RenderCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// World direction the camera looks along.
  glm::vec3 Forward() const;
  /// World direction of the screen's right edge.
  glm::vec3 Right() const;
  /// World direction of the screen's top edge.
  glm::vec3 Up() const;
  /// World-to-view matrix.
  glm::mat4 View() const;
  /// View-to-clip matrix for the given width / height, with GL's -1..1 depth range.
  glm::mat4 Projection(float aspect) const;
};

}  // namespace rb
