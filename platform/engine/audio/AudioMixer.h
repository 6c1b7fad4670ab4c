#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"

namespace rb {

/// Identifies one playing voice; 0 is no voice. Ids are never reused within a run.
using VoiceId = std::uint64_t;

/// Sums the playing voices into mono float frames at AudioClip::kSampleRate. Each voice has a
/// clip, a volume, a loop flag, a bus and a position; its gain is voice × bus × master volume.
/// Every method is safe to call from the game thread while a device thread calls Mix.
class AudioMixer {
 public:
  /// Starts `clip` from its beginning; 0 (and nothing plays) for a null or empty clip.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, AudioBus bus);
  /// Ends a voice at once; unknown or ended voices are ignored.
  void Stop(VoiceId voice);
  /// Ends every voice.
  void StopAll();
  /// True while the voice has frames left to play (always, for a looping voice).
  bool IsPlaying(VoiceId voice) const;
  /// Playback position of a voice in seconds; 0 once it has ended.
  double Position(VoiceId voice) const;
  /// Changes a playing voice's volume (negative counts as 0).
  void SetVolume(VoiceId voice, float volume);
  /// Makes a playing voice loop or end at its clip's end.
  void SetLoop(VoiceId voice, bool loop);

  /// Volume of every voice on `bus` (negative counts as 0).
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const;
  /// Volume applied to the whole mix (negative counts as 0).
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  /// Number of live voices.
  std::size_t VoiceCount() const;

  /// Writes the next `frames` frames of the mix into `out`, clamped to -1..1, and moves every
  /// voice on; voices that reach their end are removed.
  void Mix(float* out, std::size_t frames);
  /// Moves every voice on by `frames` frames exactly as Mix would, without producing sound.
  void Advance(std::size_t frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    AudioBus bus;
    std::size_t position;
  };
  // Moves voices on by `frames`, adding their sound to `out` when it is not null.
  void Run(float* out, std::size_t frames);
  Voice* FindLocked(VoiceId voice);
  const Voice* FindLocked(VoiceId voice) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // in start order, so the sum is the same every run
  std::array<float, 2> busVolume_{1, 1};
  float masterVolume_ = 1;
};

}  // namespace rb
