/*
 * Fits a centred 16:9 rectangle into the drawable and maps drawable pixels back to reference
 * pixels through it.
 */
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace rb {

Viewport Viewport::Fit(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return {};
  // Compare in integers so 1280×720, 1920×1080 and the like fit exactly.
  Viewport v;
  // The ratios are compared cross-multiplied: 1600×720 gives 14400 >= 11520, so the height limits,
  // the width becomes 1280 and x is 160.
  if (static_cast<long long>(drawableWidth) * 9 >= static_cast<long long>(drawableHeight) * 16) {
    v.height = drawableHeight;
    v.width = std::max(1, static_cast<int>(std::lround(drawableHeight * 16.0 / 9.0)));
  } else {
    v.width = drawableWidth;
    v.height = std::max(1, static_cast<int>(std::lround(drawableWidth * 9.0 / 16.0)));
  }
  v.x = (drawableWidth - v.width) / 2;
  v.y = (drawableHeight - v.height) / 2;
  return v;
}

glm::vec2 Viewport::ToReference(glm::vec2 drawablePixel) const {
  // An all-zero viewport would divide by zero below.
  if (width <= 0 || height <= 0) return glm::vec2(0.0f);
  return (drawablePixel - glm::vec2(x, y)) / glm::vec2(width, height) *
         glm::vec2(kReferenceWidth, kReferenceHeight);
}

}  // namespace rb
