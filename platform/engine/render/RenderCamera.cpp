/*
 * Derives the axes and matrices of a frame's camera from its position, rotation and lens values.
 * The GLM calls are the left-handed ones, to match a camera that looks along +Z.
 */
#include "engine/render/RenderCamera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace rb {

glm::vec3 RenderCamera::Forward() const { return rotation * glm::vec3(0, 0, 1); }

glm::vec3 RenderCamera::Right() const { return rotation * glm::vec3(1, 0, 0); }

glm::vec3 RenderCamera::Up() const { return rotation * glm::vec3(0, 1, 0); }

glm::mat4 RenderCamera::View() const { return glm::lookAtLH(position, position + Forward(), Up()); }

glm::mat4 RenderCamera::Projection(float aspect) const {
  // The explicit _NO (negative-one-to-one) form does not depend on GLM's clip-space macros.
  const float nearZ = std::max(nearPlane, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero: near and far both 0.3 give a
  // far plane of 0.3003.
  const float farZ = std::max(farPlane, nearZ * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                               std::max(aspect, 1e-4f), nearZ, farZ);
}

}  // namespace rb
