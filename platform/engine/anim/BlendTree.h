#pragma once
#include <span>

#include "engine/core/MathTypes.h"

namespace rb {

/// The weights of a blend tree's clips for its parameters; the weights sum to 1.
class BlendTree {
 public:
  /// 1D: the two clips whose thresholds (rising) enclose `x` share it linearly; past either end
  /// the end clip plays alone.
  static void Weights1D(std::span<const float> thresholds, float x, std::span<float> weights);
  /// 2D (freeform cartesian, gradient bands): each clip's weight falls off linearly toward every
  /// other clip's position, then the weights are normalised; on a clip's position it plays alone.
  static void Weights2D(std::span<const Vector2> positions, Vector2 p, std::span<float> weights);
};

}  // namespace rb
