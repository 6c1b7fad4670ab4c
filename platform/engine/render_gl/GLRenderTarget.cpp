/*
 * Owns a framebuffer and its attachments and rebuilds them together when the requested shape
 * changes. Ensure compares the request with the stored values and, on a difference, calls Release
 * before creating new objects. It binds the framebuffer only when it rebuilds, so callers must
 * bind it themselves before drawing.
 */
#include "engine/render_gl/GLRenderTarget.h"

#include <string>

#include "engine/core/Log.h"

namespace rb {

GLRenderTarget::~GLRenderTarget() { Release(); }

void GLRenderTarget::Release() {
  // samples_ must still describe the existing colour object here, because textures and
  // renderbuffers have separate names and delete calls.
  if (samples_ > 1) {
    glDeleteRenderbuffers(1, &color_);
  } else {
    glDeleteTextures(1, &color_);
  }
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
  samples_ = 0;
}

void GLRenderTarget::Ensure(glm::ivec2 size, int samples, bool depth) {
  // Counts below 1 become 1, so they match an existing single-sample target instead of rebuilding
  // it.
  samples = std::max(samples, 1);
  if (framebuffer_ != 0 && size == size_ && samples == samples_ && depth == hasDepth_) return;
  // Release resets size_ and samples_, so the new values can be stored only after it.
  Release();
  size_ = size;
  samples_ = samples;
  hasDepth_ = depth;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (samples > 1) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  } else {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  }
  if (depth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Colour and depth must have equal sample counts; 0 requests ordinary single-sample storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The stored size stays set after a failure, so an unchanged request does not log again each
  // frame.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("gl", "framebuffer {}x{} with {} samples is incomplete (status {})", size.x, size.y,
               samples, status);
  }
}

}  // namespace rb
