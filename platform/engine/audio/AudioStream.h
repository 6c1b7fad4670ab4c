#pragma once
#include <cstddef>

namespace rb {

/// Stereo frames at AudioClip::kSampleRate made on demand for the mixer's music voice (a decoded
/// file, or a generated test signal). The mixer reads it on the game thread, ahead of the output,
/// so nothing is decoded in the audio callback.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  /// Writes up to `frames` interleaved stereo frames (left, right) to `out`; fewer only when the
  /// stream has ended (a looping stream never ends).
  virtual std::size_t Read(float* out, std::size_t frames) = 0;
};

}  // namespace rb
