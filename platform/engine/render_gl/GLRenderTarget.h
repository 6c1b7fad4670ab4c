#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace rb {

/// An offscreen framebuffer with one RGBA8 colour buffer and an optional depth buffer. With more
/// than one sample the colour is a multisampled renderbuffer (resolve it by blitting); otherwise
/// it is a texture.
class GLRenderTarget {
 public:
  GLRenderTarget() = default;
  ~GLRenderTarget();
  GLRenderTarget(const GLRenderTarget&) = delete;
  GLRenderTarget& operator=(const GLRenderTarget&) = delete;

  /// Recreates the buffers when the size, sample count or depth need differ from the current ones;
  /// logs when the driver rejects the combination.
  void Ensure(glm::ivec2 size, int samples, bool depth);
  /// The framebuffer object.
  GLuint Framebuffer() const { return framebuffer_; }
  /// Size in pixels.
  glm::ivec2 Size() const { return size_; }

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;  // texture when samples_ == 1, renderbuffer otherwise
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = 0;
  bool hasDepth_ = false;
};

}  // namespace rb
