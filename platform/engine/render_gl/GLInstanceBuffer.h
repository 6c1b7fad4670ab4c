#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <vector>

namespace rb {

/// Per-instance data of one pass's instanced draws, read by the vertex stage through a buffer
/// texture (samplerBuffer of RGBA32F texels): the whole pass uploads once, each draw reads from
/// its first instance on.
class GLInstanceBuffer {
 public:
  GLInstanceBuffer();
  ~GLInstanceBuffer();
  GLInstanceBuffer(const GLInstanceBuffer&) = delete;
  GLInstanceBuffer& operator=(const GLInstanceBuffer&) = delete;

  /// Replaces the contents with `texels` and binds the buffer texture to texture unit `unit`.
  void Upload(const std::vector<glm::vec4>& texels, int unit);

 private:
  GLuint buffer_ = 0;
  GLuint texture_ = 0;
  size_t capacity_ = 0;  // texels the buffer's storage holds
};

}  // namespace rb
