#pragma once
#include <cstddef>
#include <epoxy/gl.h>

namespace rb {

/// Per-instance vertex data of one pass's instanced draws: the whole pass uploads once, each draw
/// points its instanced attributes at its first instance.
class GLInstanceBuffer {
 public:
  GLInstanceBuffer();
  ~GLInstanceBuffer();
  GLInstanceBuffer(const GLInstanceBuffer&) = delete;
  GLInstanceBuffer& operator=(const GLInstanceBuffer&) = delete;

  /// Replaces the contents with `bytes` bytes from `data`.
  void Upload(const void* data, size_t bytes);
  /// The array buffer holding the data.
  GLuint Buffer() const { return buffer_; }

 private:
  GLuint buffer_ = 0;
  size_t capacity_ = 0;  // bytes the buffer's storage holds
};

}  // namespace rb
