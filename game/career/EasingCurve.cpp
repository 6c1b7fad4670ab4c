/*
 * Turns progress into an eased fraction, clamping first so that times outside 0..1 give the end
 * values.
 */
#include "game/career/EasingCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rb {

float Evaluate(EasingCurve curve, float time) {
  const float t = std::clamp(time, 0.0f, 1.0f);
  const float rest = 1 - t;
  switch (curve) {
    case EasingCurve::Linear:
      return t;
    case EasingCurve::EaseOutQuad:
      return 1 - rest * rest;
    case EasingCurve::EaseOutCubic:
      return 1 - rest * rest * rest;
    case EasingCurve::EaseOutQuart:
      return 1 - rest * rest * rest * rest;
    case EasingCurve::EaseInOutCubic:
      // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.0625, t = 0.75 gives
      // 0.9375.
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * rest * rest * rest;
    case EasingCurve::EaseOutSine:
      return std::sin(t * std::numbers::pi_v<float> / 2);
  }
  return t;
}

}  // namespace rb
