#pragma once
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace rb {

/// The engine's shared, seedable random generator (xoshiro128** on 32-bit words), so that a
/// run with the same seed draws the same numbers everywhere.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 1) { Seed(seed); }
  void Seed(std::uint32_t seed);
  std::uint32_t Next();
  /// An integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  /// A real number in [min, max], both ends included.
  float Range(float min, float max);
  /// A real number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  /// A point inside the unit sphere.
  Vector3 InsideUnitSphere();

 private:
  std::uint32_t s_[4];
};

/// The running engine's random generator, for behaviours.
class Random {
 public:
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static Vector3 insideUnitSphere();
  static void InitState(std::uint32_t seed);
};

}  // namespace rb
