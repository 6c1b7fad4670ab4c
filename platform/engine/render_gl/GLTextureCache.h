#pragma once
#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace rb {

/// GPU copies of textures, keyed by texture id; uploaded on first use and after edits, freed by
/// ReleaseDead once the texture is gone. Rows are flipped on upload so v = 0 is the image bottom.
class GLTextureCache {
 public:
  GLTextureCache();
  ~GLTextureCache();
  GLTextureCache(const GLTextureCache&) = delete;
  GLTextureCache& operator=(const GLTextureCache&) = delete;

  /// The GL texture for `texture`; the white texture for none or an empty one.
  GLuint Get(const std::shared_ptr<const Texture>& texture);
  /// Frees the copies whose texture no longer exists.
  void ReleaseDead();
  /// Number of textures held on the GPU (the white one not counted).
  size_t Size() const { return entries_.size(); }
  /// Uploads done since the last call (then resets the count).
  int TakeUploadCount();

  /// Uploads top-row-first RGBA8 pixels into `id` flipped to GL's bottom-up order.
  static void UploadRgba(GLuint id, int width, int height, const uint8_t* rgba);

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
    uint64_t revision = 0;
  };
  static void Upload(const Texture& texture, GLuint id);

  std::unordered_map<uint64_t, Entry> entries_;
  GLuint white_ = 0;
  int uploads_ = 0;
};

}  // namespace rb
