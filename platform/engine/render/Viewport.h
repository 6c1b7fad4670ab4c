#pragma once
#include <glm/glm.hpp>

namespace rb {

/// The part of the window the game draws into: the largest 16:9 rectangle, centred, with bars
/// (letterbox or pillarbox) filling the rest. Coordinates are drawable pixels, origin top-left.
struct Viewport {
  /// Width of the UI reference resolution.
  static constexpr float kReferenceWidth = 1280.0f;
  /// Height of the UI reference resolution.
  static constexpr float kReferenceHeight = 720.0f;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  /// The 16:9 viewport for a drawable of the given size (all zero for an empty drawable).
  static Viewport Fit(int drawableWidth, int drawableHeight);
  /// Maps a drawable pixel to 1280×720 reference pixels (outside 0..1280 × 0..720 on the bars).
  glm::vec2 ToReference(glm::vec2 drawablePixel) const;
  /// Drawable pixels per reference pixel.
  float Scale() const { return static_cast<float>(height) / kReferenceHeight; }
};

}  // namespace rb
