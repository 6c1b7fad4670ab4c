/*
 * Builds and edits RGBA8 images held in CPU memory. Load decodes a file and Generate calls a
 * function per pixel; both pass their bytes to FromPixels, which relies on SetPixels for the size
 * checks. SetPixels and the sampler setters touch the stamp, which is how users of Revision()
 * notice a change.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

namespace rb {
namespace {
// The upper limit also bounds memory: 16384 x 16384 x 4 bytes is 1 GiB.
bool SizeOk(int width, int height) {
  if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
    Log::Error("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
               " is outside 1.." + std::to_string(Texture::kMaxSize));
    return false;
  }
  return true;
}
}  // namespace

std::optional<Texture> Texture::Load(const std::string& path) {
  std::string bytes, problem;
  if (FileReader::Read(path, kMaxFileBytes, bytes, problem) != FileReader::Status::Read) {
    Log::Error("Texture: cannot load '" + path + "': it " + problem);
    return std::nullopt;
  }
  int width = 0, height = 0, channels = 0;
  // The last argument makes stb_image return four channels whatever the file holds, so the copy
  // below can count on 4 bytes a pixel; `channels` receives the file's own count.
  stbi_uc* data =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (data == nullptr) {
    Log::Error("Texture: cannot load '" + path + "': " + stbi_failure_reason());
    return std::nullopt;
  }
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return FromPixels(width, height, std::move(rgba));
}

std::optional<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  Texture t;
  if (!t.SetPixels(width, height, std::move(rgba))) return std::nullopt;
  return t;
}

std::optional<Texture> Texture::Generate(int width, int height,
                                         const std::function<glm::u8vec4(int, int)>& pixel) {
  // Checked before the allocation, since a negative size cast to size_t would ask for a huge
  // buffer.
  if (!SizeOk(width, height)) return std::nullopt;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::u8vec4 c = pixel(x, y);
      // Rows are packed without padding: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
      // 36.
      size_t i = (static_cast<size_t>(y) * width + x) * 4;
      rgba[i] = c.r;
      rgba[i + 1] = c.g;
      rgba[i + 2] = c.b;
      rgba[i + 3] = c.a;
    }
  }
  return FromPixels(width, height, std::move(rgba));
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Both checks run before any member changes, so width, height and byte count always agree, which
// Pixel() needs for its indexing.
bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (!SizeOk(width, height)) return false;
  const size_t expected = static_cast<size_t>(width) * height * 4;
  if (rgba.size() != expected) {
    Log::Error("Texture: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width) +
               "x" + std::to_string(height) + " RGBA image (expected " + std::to_string(expected) +
               ")");
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  stamp_.Touch();
  return true;
}

void Texture::SetWrap(TextureWrap wrap) {
  // Setting the same mode again leaves the revision alone, sparing a needless refresh.
  if (wrap_ == wrap) return;
  wrap_ = wrap;
  stamp_.Touch();
}

void Texture::SetFilter(TextureFilter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  stamp_.Touch();
}

}  // namespace rb
