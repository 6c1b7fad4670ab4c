#pragma once
#include <SDL.h>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace rb {

class AudioMixer;

/// The sound card through SDL: stereo float output at 44.1 kHz whose callback thread pulls each
/// block from the mixer.
class SdlAudioDevice : public AudioDevice {
 public:
  /// Opens the default output and starts it; nullptr with `error` set when there is none.
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& error);
  /// The sound card, or the null output (with one logged line) when none can be opened.
  static std::unique_ptr<AudioDevice> OpenOrNull(AudioMixer& mixer);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string_view name() const override { return "sdl"; }

  /// The SDL audio drivers to probe, as an SDL_AUDIODRIVER list, given the text of
  /// /proc/asound/cards (empty when the file is missing). Empty (SDL's own order) when a card is
  /// listed; otherwise only the sound-server drivers (PipeWire, PulseAudio, JACK): the drivers of
  /// local devices would fail and print a page of "cannot find card" errors through ALSA's own
  /// error handler, which SDL cannot silence.
  static std::string DriversToProbe(std::string_view asoundCards);

 private:
  explicit SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, Uint8* stream, int bytes);

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace rb
