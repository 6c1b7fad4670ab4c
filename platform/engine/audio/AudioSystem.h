#pragma once
#include <functional>
#include <memory>

#include "engine/core/EngineSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace rb {

/// The engine's sound: owns the mixer and its output device and, while alive, is the one
/// AudioSource components play through. Add it to the engine so the null output keeps time.
class AudioSystem : public EngineSystem {
 public:
  /// Opens the output for the mixer: the platform's sound card, or the null output that only
  /// keeps time (headless runs, tests, or when the card cannot be opened). Never null.
  using DeviceOpener = std::function<std::unique_ptr<AudioDevice>(AudioMixer& mixer)>;

  explicit AudioSystem(const DeviceOpener& open);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The audio system that is alive, or nullptr when there is none.
  static AudioSystem* Current();

  /// The mixer every source plays on (bus and master volumes live here).
  AudioMixer& mixer() { return mixer_; }
  /// The output in use.
  AudioDevice& device() { return *device_; }

  /// Lets the mixer tidy up and read its music ahead, then the output move it on by the real
  /// time of the frame.
  void OnFrameBegin(double unscaledDeltaTime) override;

 private:
  AudioMixer mixer_;
  std::unique_ptr<AudioDevice> device_;  // declared after the mixer: closed before it goes
};

}  // namespace rb
