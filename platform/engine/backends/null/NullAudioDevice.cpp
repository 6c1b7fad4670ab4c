#include "engine/backends/null/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace rb {

void NullAudioDevice::Advance(double seconds) {
  if (!(seconds > 0)) return;
  elapsed_ += seconds;
  // Counting from the start keeps the fractions of a frame from drifting over a long run.
  auto target = static_cast<std::uint64_t>(std::llround(elapsed_ * AudioClip::kSampleRate));
  if (target <= framesSent_) return;
  mixer_.Advance(static_cast<std::size_t>(target - framesSent_));
  framesSent_ = target;
}

}  // namespace rb
