/*
 * Holds the depth texture and framebuffer for a directional light and computes the matrix that
 * maps the world into them. Ensure must run with a current context before the accessors give
 * usable names. Fit touches no GL state: it wraps the visible slice in a sphere, aligns that
 * sphere to the texel grid in light space and builds an orthographic box around it. The size given
 * to Fit should match the one given to Ensure, or the snapping steps will not be whole texels.
 */
#include "engine/render_gl/GLShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rb {

GLShadowMap::~GLShadowMap() {
  glDeleteTextures(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void GLShadowMap::Ensure(int size) {
  if (size == size_ && depth_ != 0) return;
  if (depth_ == 0) {
    glGenTextures(1, &depth_);
    glGenFramebuffers(1, &framebuffer_);
  }
  size_ = size;
  // New storage goes under the same texture name, so the old depths are lost but the name stays
  // valid. The texture and framebuffer are left bound on return.
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns the result of the depth test, and linear filtering blends
  // neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off to keep the
  // framebuffer complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

glm::mat4 GLShadowMap::Fit(const RenderCamera& camera, float aspect, float distance,
                           glm::vec3 lightDirection, glm::vec3 castersMin, glm::vec3 castersMax,
                           int size) {
  // Bounding sphere of the view frustum slice the shadows cover.
  const float nearZ = std::max(camera.nearPlane, 1e-3f);
  // Keeps the slice at least slightly deep even when `distance` is nearer than the near plane.
  const float farZ = std::max(std::min(camera.farPlane, distance), nearZ + 1e-3f);
  const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::vec3 forward = camera.Forward(), right = camera.Right(), up = camera.Up();
  glm::vec3 corners[8];
  glm::vec3 centre(0.0f);
  int n = 0;
  for (float z : {nearZ, farZ}) {
    const float h = z * tanHalf, w = h * aspect;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        corners[n] = camera.position + forward * z + right * (sx * w) + up * (sy * h);
        centre += corners[n++];
      }
    }
  }
  centre /= 8.0f;
  float radius = 0.0f;
  // A sphere's size does not depend on which way the camera faces. The rounding below turns a
  // radius of 10.1 into 10.25.
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // A radius that only changes in coarse steps keeps the texel size steady while turning.
  radius = std::ceil(radius * 4.0f) / 4.0f;

  glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection)
                                                      : glm::vec3(0.0f, -1.0f, 0.0f);
  // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
  // uses Z instead of Y.
  const glm::vec3 lightUp =
      std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  // The eye stays at the world origin rather than following the camera; otherwise the texel grid
  // would move with the view and snapping would achieve nothing.
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, lightUp);

  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  // With radius 10 and size 2000 a texel is 0.01 units wide, so a centre x of 3.456 snaps to 3.45.
  const float texel = 2.0f * radius / static_cast<float>(std::max(size, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;

  // Casters between the light and the covered sphere still throw shadows into it.
  float zNear = c.z - radius;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the box corner: i = 5 takes max x, min y and max z.
    glm::vec3 p((i & 1) ? castersMax.x : castersMin.x, (i & 2) ? castersMax.y : castersMin.y,
                (i & 4) ? castersMax.z : castersMin.z);
    zNear = std::min(zNear, (view * glm::vec4(p, 1.0f)).z);
  }
  // Light-space z grows away from the light, so casters beyond the sphere cannot shadow it and the
  // far side needs no stretching.
  const float zFar = c.z + radius;
  return glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, zNear - 0.5f,
                         zFar) *
         view;
}

}  // namespace rb
