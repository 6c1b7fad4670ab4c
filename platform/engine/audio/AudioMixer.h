#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRing.h"
#include "engine/audio/AudioStream.h"

namespace rb {

/// Identifies one playing voice; 0 is no voice. Ids are never reused within a run.
using VoiceId = std::uint64_t;

/// Sums the playing voices into interleaved stereo float frames at AudioClip::kSampleRate. Each
/// voice has a mono clip, a volume, a pan, a loop flag, a bus and a position; its gain is voice ×
/// bus × master volume on both channels when centred; a pan toward one side fades the other
/// side out (at ±1 only one side plays). At most kMaxVoices
/// sound at once: a new voice beyond that replaces the quietest (or is not started when it is the
/// quietest itself).
///
/// Besides the voices there is one music voice, played from an AudioStream that Update reads
/// ahead into a ring, with a fade (in on start, out on stop) and a duck (a lower gain held while
/// announcements play). Mix and Advance neither allocate nor decode, so a device thread may call
/// them; every other method is for the game thread.
class AudioMixer {
 public:
  /// Voices that may sound at once (the music voice not counted).
  static constexpr std::size_t kMaxVoices = 32;
  /// Frames of music read ahead of the output (two seconds).
  static constexpr std::size_t kMusicAhead = 2 * AudioClip::kSampleRate;

  AudioMixer();

  /// Starts `clip` from its beginning, `pan` from -1 (left) to 1 (right); 0 (and nothing plays)
  /// for a null or empty clip or when it would be the quietest of too many voices.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, AudioBus bus,
               float pan = 0);
  /// Ends a voice at once; unknown or ended voices are ignored.
  void Stop(VoiceId voice);
  /// Ends every voice (the music too).
  void StopAll();
  /// True while the voice has frames left to play (always, for a looping voice).
  bool IsPlaying(VoiceId voice) const;
  /// Playback position of a voice in seconds; 0 once it has ended.
  double Position(VoiceId voice) const;
  /// Changes a playing voice's volume (negative counts as 0).
  void SetVolume(VoiceId voice, float volume);
  /// Changes a playing voice's pan (clamped to -1..1).
  void SetPan(VoiceId voice, float pan);
  /// Makes a playing voice loop or end at its clip's end.
  void SetLoop(VoiceId voice, bool loop);

  /// Plays `stream` as the music at `volume` on the Music bus, fading in over `fadeSeconds`
  /// (0: at once), in place of any music playing. Its start is read ahead first; blocks the
  /// device mixes meanwhile have no music (not an underrun).
  void PlayMusic(std::unique_ptr<AudioStream> stream, float volume, float fadeSeconds);
  /// Fades the music out over `fadeSeconds` (0: at once) and ends it.
  void StopMusic(float fadeSeconds);
  /// True from PlayMusic until the music has ended or faded out.
  bool MusicPlaying() const;
  /// Holds the music at `gain` (0..1) for the next `seconds`, reaching it and coming back within
  /// kDuckRamp seconds; a later duck replaces an earlier one.
  void DuckMusic(float gain, float seconds);
  static constexpr float kDuckRamp = 0.1f;
  /// The music's gain now, its volume by its fade and its duck (the buses not counted); 0 when
  /// no music plays.
  float MusicGain() const;
  /// Output frames in which the music had nothing read ahead (the game thread fell behind).
  std::uint64_t MusicUnderruns() const;

  /// Volume of every voice on `bus` (negative counts as 0).
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const;
  /// Volume applied to the whole mix (negative counts as 0).
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  /// Number of live voices (the music not counted).
  std::size_t VoiceCount() const;

  /// Game thread, once a frame: lets go of ended voices' clips and reads the music ahead.
  void Update();
  /// Writes the next `frames` stereo frames of the mix (2 × frames floats) into `out` and moves
  /// every voice on. A limiter keeps the sum within ±kCeiling: where loud sounds pile up it turns
  /// the whole mix down at once and back up over kLimiterRelease seconds, so it never clips.
  void Mix(float* out, std::size_t frames);
  /// Moves every voice on by `frames` frames exactly as Mix would, without producing sound.
  void Advance(std::size_t frames);
  /// Frames mixed or advanced so far: where the next sound started lands in the output.
  std::uint64_t FramesMixed() const;

  /// The loudest sample the mix gives (-1 dBFS).
  static constexpr float kCeiling = 0.89125f;
  /// Seconds the limiter takes to come back from halving the mix.
  static constexpr float kLimiterRelease = 0.25f;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    float pan;
    bool loop;
    AudioBus bus;
    std::size_t position;
    bool ended;  // reached its end in Run; its clip is let go by the game thread
  };
  struct Music {
    bool playing = false;
    float volume = 0;
    float gain = 0;            // the fade's gain now
    float target = 0;          // where the fade goes
    float fadeStep = 0;        // per frame
    bool stopping = false;     // ends when the fade reaches 0
    bool streamEnded = false;  // the stream has nothing more to read ahead
    float duck = 1;            // the duck's gain now
    float duckTarget = 1;
    std::size_t duckHold = 0;  // frames the duck still holds
    std::uint64_t underruns = 0;
  };
  // Moves voices on by `frames`, adding their sound to `out` (stereo) when it is not null.
  void Run(float* out, std::size_t frames);
  void RunMusic(float* out, std::size_t frames);
  float Gain(const Voice& v) const;
  Voice* FindLocked(VoiceId voice);
  const Voice* FindLocked(VoiceId voice) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // in start order, so the sum is the same every run
  std::array<float, 2> busVolume_{1, 1};
  float masterVolume_ = 1;
  float limiterGain_ = 1;
  std::uint64_t framesMixed_ = 0;
  Music music_;
  AudioRing musicRing_{kMusicAhead};
  std::unique_ptr<AudioStream> musicStream_;  // game thread only
};

}  // namespace rb
