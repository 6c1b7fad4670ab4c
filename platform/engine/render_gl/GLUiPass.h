#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/Viewport.h"
#include "engine/render_gl/GLShader.h"
#include "engine/render_gl/GLTextCache.h"
#include "engine/render_gl/GLTextureCache.h"

namespace rb {

/// Draws the UI draw list over the frame: 1280×720 reference pixels mapped onto the viewport,
/// alpha-blended in list order, batched into one draw call per run of commands that share a
/// texture and clip rectangle.
class GLUiPass {
 public:
  /// Builds the shader and buffers; logs and returns null when the shader fails.
  static std::unique_ptr<GLUiPass> Create();
  ~GLUiPass();
  GLUiPass(const GLUiPass&) = delete;
  GLUiPass& operator=(const GLUiPass&) = delete;

  /// Draws `commands` into the bound framebuffer of height `targetHeight`; returns draw calls.
  int Draw(const UiDrawList& commands, const Viewport& viewport, int targetHeight,
           GLTextureCache& textures, GLTextCache& text, uint64_t frame);

 private:
  struct Batch {
    GLuint texture;
    glm::ivec4 scissor;  // x, y (GL, bottom-up), width, height
    GLsizei first;
    GLsizei count;
  };
  explicit GLUiPass(std::unique_ptr<GLShader> shader);
  void AddQuad(GLuint texture, const glm::ivec4& scissor, const UiRect& rect, const glm::vec4& uv,
               const glm::vec4& color);
  void AddText(const UiText& text, const Viewport& viewport, const glm::ivec4& scissor,
               GLTextCache& cache, uint64_t frame);

  std::unique_ptr<GLShader> shader_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLint projection_ = -1;
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace rb
