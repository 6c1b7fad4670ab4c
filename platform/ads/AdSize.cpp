/*
 * Derives a banner's height from the screen width.
 */
#include "ads/AdSize.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace rb {

AdSize AdSize::AnchoredAdaptive(int widthPx) {
  constexpr int kFallbackWidth = 320;
  if (widthPx <= 0) {
    Log::Error("AdSize::AnchoredAdaptive: width " + std::to_string(widthPx) +
               " px is not positive; using " + std::to_string(kFallbackWidth) + " px.");
    widthPx = kFallbackWidth;
  }
  // A width of 400 gives 60; 320 gives 48, raised to 50; 720 gives 108, cut to 90.
  const int height = std::clamp(static_cast<int>(std::lround(widthPx * 0.15)), 50, 90);
  return AdSize(widthPx, height);
}

}  // namespace rb
