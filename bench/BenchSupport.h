#pragma once
#include <chrono>

namespace rb::bench {

/// One frame of a game running at 60 frames a second.
constexpr double kFrameTime = 1.0 / 60.0;

/// Wall seconds that `f()` takes, for benchmarks that time one part of an iteration by hand.
template <class F>
double Seconds(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace rb::bench
