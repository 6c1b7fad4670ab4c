#pragma once
#include <epoxy/gl.h>
#include <memory>
#include <vector>

#include "engine/render/LinearFog.h"
#include "engine/render/Particle.h"
#include "engine/render/RenderCamera.h"
#include "engine/render_gl/GLShader.h"

namespace rb {

/// Draws particles as camera-facing soft discs, alpha-blended far to near in one instanced call,
/// depth-tested against the scene but not writing depth.
class GLParticlePass {
 public:
  /// Builds the shader and buffers; logs and returns null when the shader fails.
  static std::unique_ptr<GLParticlePass> Create();
  ~GLParticlePass();
  GLParticlePass(const GLParticlePass&) = delete;
  GLParticlePass& operator=(const GLParticlePass&) = delete;

  /// Draws `particles` into the bound framebuffer; returns the number of draw calls made.
  int Draw(const std::vector<Particle>& particles, const RenderCamera& camera,
           const glm::mat4& viewProjection, const LinearFog& fog);

 private:
  explicit GLParticlePass(std::unique_ptr<GLShader> shader);

  std::unique_ptr<GLShader> shader_;
  GLuint vao_ = 0;
  GLuint cornerBuffer_ = 0;
  GLuint instanceBuffer_ = 0;
  GLint viewProjection_, right_, up_, cameraPosition_, fogEnabled_, fogColor_, fogRange_;
  std::vector<float> instances_;
  std::vector<std::pair<float, uint32_t>> order_;
};

}  // namespace rb
