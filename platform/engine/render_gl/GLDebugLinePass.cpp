/*
 * Draws coloured line segments in two passes over one vertex buffer, split by depth test. Create
 * compiles the shader and the constructor records the vertex layout; Draw then refills the buffer
 * and draws it twice. All of it, the destructor included, needs the GL context current.
 */
#include "engine/render_gl/GLDebugLinePass.h"

#include <glm/gtc/type_ptr.hpp>

namespace rb {
namespace {

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * uAlpha); }
)";

/// How strongly the hidden parts of a line show.
constexpr float kHiddenAlpha = 0.3f;

}  // namespace

// The shader is built first, so a failure returns before any GL buffer exists. The constructor is
// private, which rules out std::make_unique.
std::unique_ptr<GLDebugLinePass> GLDebugLinePass::Create() {
  auto shader = GLShader::Build("debug lines", kLineVertex, kLineFragment);
  if (!shader) return nullptr;
  return std::unique_ptr<GLDebugLinePass>(new GLDebugLinePass(std::move(shader)));
}

GLDebugLinePass::GLDebugLinePass(std::unique_ptr<GLShader> shader) : shader_(std::move(shader)) {
  viewProjection_ = shader_->Uniform("uViewProjection");
  alpha_ = shader_->Uniform("uAlpha");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A vertex is 7 packed floats, 28 bytes: position at byte 0, colour at byte 12. Draw must push
  // them in this order.
  const GLsizei stride = 7 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

GLDebugLinePass::~GLDebugLinePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

int GLDebugLinePass::Draw(const std::vector<DebugLines::Line>& lines,
                          const glm::mat4& viewProjection) {
  if (lines.empty()) return 0;
  // Clearing keeps the capacity, so later frames seldom allocate.
  vertices_.clear();
  for (const DebugLines::Line& line : lines) {
    for (const glm::vec3& p : {line.from, line.to}) {
      vertices_.insert(vertices_.end(),
                       {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
    }
  }
  shader_->Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.data(), GL_STREAM_DRAW);
  const auto count = static_cast<GLsizei>(lines.size() * 2);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while the ZERO, ONE pair keeps the framebuffer's own alpha as
  // it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  // The hidden parts faintly, then the visible parts in full.
  glDepthFunc(GL_GREATER);
  // A line of alpha 0.5 shows at 0.15 where it is hidden.
  glUniform1f(alpha_, kHiddenAlpha);
  glDrawArrays(GL_LINES, 0, count);
  // GREATER and LEQUAL are complementary and depth writes are off, so a fragment passes just one
  // of the two draws. Lines lying exactly on a surface count as visible.
  glDepthFunc(GL_LEQUAL);
  glUniform1f(alpha_, 1.0f);
  glDrawArrays(GL_LINES, 0, count);
  // Puts back GL's default depth function, depth writes and blending for whatever draws next; the
  // depth test stays enabled.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 2;
}

}  // namespace rb
