#include "engine/render_gl/GLInstanceBuffer.h"

#include <algorithm>

namespace rb {

GLInstanceBuffer::GLInstanceBuffer() { glGenBuffers(1, &buffer_); }

GLInstanceBuffer::~GLInstanceBuffer() { glDeleteBuffers(1, &buffer_); }

void GLInstanceBuffer::Upload(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t needed = std::max<size_t>(bytes, 1);
  // Grows by half again so a scene that gains a few objects does not reallocate every frame.
  if (needed > capacity_) capacity_ = std::max(needed, capacity_ + capacity_ / 2);
  // Fresh storage each upload: the previous pass's draws may still read the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace rb
