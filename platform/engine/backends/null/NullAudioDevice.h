#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace rb {

class AudioMixer;

/// The headless output: moves the mixer on by the frame time, so voices end when they would on
/// a sound card, and produces no sound.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  /// A null output for `mixer`, as an AudioSystem device opener.
  static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer) {
    return std::make_unique<NullAudioDevice>(mixer);
  }
  std::string_view name() const override { return "null"; }
  /// Advances the mixer by the frames that fit in the time passed so far.
  void Advance(double seconds) override;

 private:
  AudioMixer& mixer_;
  double elapsed_ = 0;            // seconds of output so far
  std::uint64_t framesSent_ = 0;  // frames the mixer has been moved on so far
};

}  // namespace rb
