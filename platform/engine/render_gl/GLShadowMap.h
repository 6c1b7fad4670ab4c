#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/RenderCamera.h"

namespace rb {

/// The directional light's depth map and the light-space projection that covers the view.
class GLShadowMap {
 public:
  GLShadowMap() = default;
  ~GLShadowMap();
  GLShadowMap(const GLShadowMap&) = delete;
  GLShadowMap& operator=(const GLShadowMap&) = delete;

  /// Makes the depth texture `size` × `size` (recreated only when the size changes).
  void Ensure(int size);
  /// Framebuffer with the depth texture attached.
  GLuint Framebuffer() const { return framebuffer_; }
  /// Depth texture set up for hardware depth comparison (sampler2DShadow).
  GLuint DepthTexture() const { return depth_; }
  /// Texture size in texels.
  int Size() const { return size_; }

  /// World-to-light-clip matrix for a light travelling along `lightDirection`: an orthographic box
  /// around the camera's view up to `distance`, stretched towards the light to take in every
  /// caster inside [castersMin, castersMax], and snapped to whole texels so edges do not crawl
  /// while the camera moves.
  static glm::mat4 Fit(const RenderCamera& camera, float aspect, float distance,
                       glm::vec3 lightDirection, glm::vec3 castersMin, glm::vec3 castersMax,
                       int size);

 private:
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  int size_ = 0;
};

}  // namespace rb
