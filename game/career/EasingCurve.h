#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace rb {

/// A curve that maps the time of a turn, 0..1, to the part of the turn done, 0..1: each starts
/// at 0 and ends at 1, so a wheel that follows one stops exactly where it was aimed.
enum class EasingCurve {
  Linear,
  EaseOutQuad,
  EaseOutCubic,
  EaseOutQuart,
  EaseInOutCubic,
  EaseOutSine
};

template <>
struct EnumNames<EasingCurve> {
  static constexpr std::array<std::string_view, 6> names = {
      "Linear", "EaseOutQuad", "EaseOutCubic", "EaseOutQuart", "EaseInOutCubic", "EaseOutSine"};
};

/// The part of the turn done at `time` (held to 0..1) along `curve`.
float Evaluate(EasingCurve curve, float time);

}  // namespace rb
