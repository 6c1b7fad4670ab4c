#pragma once
#include <epoxy/gl.h>
#include <memory>
#include <vector>

#include "engine/core/DebugLines.h"

#include "engine/render_gl/GLShader.h"

namespace rb {

/// Draws the frame's debug lines over the scene: fully where they are in front of the meshes,
/// faintly where a mesh hides them, so a collider or path inside a wall still shows. Writes no
/// depth.
class GLDebugLinePass {
 public:
  /// Builds the shader and buffers; logs and returns null when the shader fails.
  static std::unique_ptr<GLDebugLinePass> Create();
  ~GLDebugLinePass();
  GLDebugLinePass(const GLDebugLinePass&) = delete;
  GLDebugLinePass& operator=(const GLDebugLinePass&) = delete;

  /// Draws `lines` into the bound framebuffer; returns the number of draw calls made.
  int Draw(const std::vector<DebugLines::Line>& lines, const glm::mat4& viewProjection);

 private:
  explicit GLDebugLinePass(std::unique_ptr<GLShader> shader);

  std::unique_ptr<GLShader> shader_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLint viewProjection_, alpha_;
  std::vector<float> vertices_;
};

}  // namespace rb
