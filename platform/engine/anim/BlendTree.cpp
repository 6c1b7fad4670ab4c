/*
 * Turns blend parameters into clip weights, written into a span the caller sizes to match the
 * clips; nothing is kept between calls.
 */
#include "engine/anim/BlendTree.h"

#include <algorithm>

namespace rb {

void BlendTree::Weights1D(std::span<const float> thresholds, float x, std::span<float> weights) {
  const size_t n = thresholds.size();
  std::fill(weights.begin(), weights.end(), 0.0f);
  if (n == 0) return;
  if (x <= thresholds[0]) {
    weights[0] = 1;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    if (x <= thresholds[i + 1]) {
      // x is already above thresholds[i], so the divisor is positive. Thresholds 0, 2, 6 with x =
      // 3 give t = 0.25 and weights 0, 0.75, 0.25.
      const float t = (x - thresholds[i]) / (thresholds[i + 1] - thresholds[i]);
      weights[i] = 1 - t;
      weights[i + 1] = t;
      return;
    }
  }
  weights[n - 1] = 1;
}

void BlendTree::Weights2D(std::span<const Vector2> positions, Vector2 p, std::span<float> weights) {
  const size_t n = positions.size();
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    float w = 1;
    const Vector2 pi = positions[i];
    for (size_t j = 0; j < n && w > 0; ++j) {
      if (j == i) continue;
      const Vector2 edge = positions[j] - pi;
      const float length2 = glm::dot(edge, edge);
      // Clips at the same position would divide by zero; skipped, they get equal weights.
      if (length2 < 1e-12f) continue;
      // Projects p onto the edge: 1 at this clip, 0 at or beyond the other; the tightest limit
      // wins.
      w = std::min(w, std::clamp(1 - glm::dot(p - pi, edge) / length2, 0.0f, 1.0f));
    }
    weights[i] = w;
    total += w;
  }
  if (total <= 0) {
    // Outside every band: the nearest clip.
    size_t nearest = 0;
    for (size_t i = 1; i < n; ++i) {
      if (glm::distance(p, positions[i]) < glm::distance(p, positions[nearest])) nearest = i;
    }
    for (size_t i = 0; i < n; ++i) weights[i] = i == nearest ? 1.0f : 0.0f;
    return;
  }
  for (size_t i = 0; i < n; ++i) weights[i] /= total;
}

}  // namespace rb
