#include "engine/render_gl/GLInstanceBuffer.h"

#include <algorithm>

namespace rb {

GLInstanceBuffer::GLInstanceBuffer() {
  glGenBuffers(1, &buffer_);
  glGenTextures(1, &texture_);
}

GLInstanceBuffer::~GLInstanceBuffer() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &buffer_);
}

void GLInstanceBuffer::Upload(const std::vector<glm::vec4>& texels, int unit) {
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
  const size_t needed = std::max<size_t>(texels.size(), 1);
  // Grows by half again so a scene that gains a few objects does not reallocate every frame.
  if (needed > capacity_) capacity_ = std::max(needed, capacity_ + capacity_ / 2);
  // Fresh storage each upload: the previous pass's draws may still read the old.
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(glm::vec4)), nullptr,
               GL_STREAM_DRAW);
  if (!texels.empty()) {
    glBufferSubData(GL_TEXTURE_BUFFER, 0,
                    static_cast<GLsizeiptr>(texels.size() * sizeof(glm::vec4)), texels.data());
  }
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_BUFFER, texture_);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

}  // namespace rb
