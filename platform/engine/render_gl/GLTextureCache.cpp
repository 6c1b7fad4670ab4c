/*
 * Mirrors CPU textures as GL textures. Get creates a copy for an unseen texture id and sends the
 * pixels again when the revision differs from the one last uploaded. The cache holds weak
 * references and does not keep textures alive, so ReleaseDead has to be called to delete the
 * copies left behind. UploadRgba is the shared upload step, also used for text, and leaves the
 * texture bound so callers can set its sampling.
 */
#include "engine/render_gl/GLTextureCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rb {

GLTextureCache::GLTextureCache() {
  glGenTextures(1, &white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  UploadRgba(white_, 1, 1, white);
  // With one level and no mipmaps, the default minifying filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLTextureCache::~GLTextureCache() {
  for (auto& [id, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

GLuint GLTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->Width() == 0) return white_;
  auto [it, inserted] = entries_.try_emplace(texture->Id());
  Entry& entry = it->second;
  if (inserted) {
    entry.source = texture;
    glGenTextures(1, &entry.id);
  }
  // An edit reuses the same GL name, so ids handed out earlier stay valid and only the contents
  // change.
  if (inserted || entry.revision != texture->Revision()) {
    Upload(*texture, entry.id);
    entry.revision = texture->Revision();
    ++uploads_;
  }
  return entry.id;
}

void GLTextureCache::ReleaseDead() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

int GLTextureCache::TakeUploadCount() {
  int count = uploads_;
  uploads_ = 0;
  return count;
}

void GLTextureCache::UploadRgba(GLuint id, int width, int height, const uint8_t* rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  // Height 3 sends source row 0 to row 2, row 1 to itself and row 2 to row 0.
  for (int y = 0; y < height; ++y) {
    std::memcpy(flipped.data() + row * static_cast<size_t>(height - 1 - y),
                rgba + row * static_cast<size_t>(y), row);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
}

void GLTextureCache::Upload(const Texture& texture, GLuint id) {
  UploadRgba(id, texture.Width(), texture.Height(), texture.Pixels().data());
  const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture.Filter() == TextureFilter::Linear) {
    // Built from level 0, so it has to follow the upload; a new revision runs it again and
    // refreshes the smaller levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Floors seen at a grazing angle stay sharp without shimmering where the driver can filter
    // along the slope.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
      GLfloat most = 1;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      // Takes the driver's limit up to 8: a limit of 16 gives 8, a limit of 4 gives 4.
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(most, 8.0f));
    }
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

}  // namespace rb
