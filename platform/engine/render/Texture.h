#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ResourceStamp.h"

namespace rb {

/// What sampling does outside 0..1.
enum class TextureWrap { Repeat, Clamp };
/// How texels are filtered; Linear also uses mipmaps when minifying.
enum class TextureFilter { Nearest, Linear };

/// An RGBA8 image in CPU memory, rows stored top row first, with its sampler settings.
/// Every edit (pixels or sampler) bumps Revision() so the GPU copy is refreshed.
class Texture {
 public:
  /// Largest width or height accepted.
  static constexpr int kMaxSize = 16384;

  /// An empty 0×0 texture; drawn as plain white.
  Texture() = default;

  /// Largest image file Load reads.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  /// Decodes a PNG file (a regular file of at most kMaxFileBytes) into RGBA8; logs and returns
  /// nothing on failure.
  static std::optional<Texture> Load(const std::string& path);
  /// Wraps `rgba` (width × height × 4 bytes, top row first); logs and returns nothing on a size
  /// mismatch or a size outside 1..kMaxSize.
  static std::optional<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  /// Fills a width × height texture from `pixel(x, y)` with y = 0 the top row; logs and returns
  /// nothing for a size outside 1..kMaxSize.
  static std::optional<Texture> Generate(int width, int height,
                                         const std::function<glm::u8vec4(int x, int y)>& pixel);

  /// Width in pixels.
  int Width() const { return width_; }
  /// Height in pixels.
  int Height() const { return height_; }
  /// RGBA bytes, top row first.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  /// The pixel at (x, y), y = 0 the top row; transparent black outside the image.
  glm::u8vec4 Pixel(int x, int y) const;
  /// Replaces the pixels; same checks as FromPixels, keeps the old content on failure.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);

  /// Wrap mode (default Repeat).
  TextureWrap Wrap() const { return wrap_; }
  /// Sets the wrap mode.
  void SetWrap(TextureWrap wrap);
  /// Filter mode (default Linear).
  TextureFilter Filter() const { return filter_; }
  /// Sets the filter mode.
  void SetFilter(TextureFilter filter);

  /// Process-unique id of this texture object.
  uint64_t Id() const { return stamp_.Id(); }
  /// Edit counter; changes whenever pixels or sampler settings change.
  uint64_t Revision() const { return stamp_.Revision(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Linear;
  ResourceStamp stamp_;
};

}  // namespace rb
