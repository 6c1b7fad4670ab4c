#pragma once
#include <cstdint>

namespace rb {

/// The engine's clocks for the current frame. Owned by the engine, read through Time.
struct TimeState {
  double gameTime = 0;          // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start
  double fixedTime = 0;         // game time of the last physics step
  float deltaTime = 0;          // scaled duration of the last frame
  float unscaledDeltaTime = 0;  // real duration of the last frame
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // longest game-time step one frame may take
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

/// Read access to the running engine's clocks, for behaviours.
class Time {
 public:
  /// Game time in seconds since start (scaled).
  static float time();
  /// Game time as a double, for exact comparisons.
  static double timeAsDouble();
  /// Duration of the last frame in game seconds; inside FixedUpdate, the fixed step.
  static float deltaTime();
  /// The fixed physics step (0.02 s).
  static float fixedDeltaTime();
  /// Real seconds since start.
  static float unscaledTime();
  /// Real duration of the last frame.
  static float unscaledDeltaTime();
  /// How fast game time runs relative to real time.
  static float timeScale();
  static void SetTimeScale(float scale);
  /// Frames started so far.
  static std::uint64_t frameCount();
};

}  // namespace rb
