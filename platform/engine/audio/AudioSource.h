#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace rb {

class TypeRegistry;

/// Plays sounds from an object: its own clip (Play/Stop, optionally looping and on enable) and
/// any number of one-shots. Every voice it started stops when it is disabled, deactivated or
/// destroyed. Without a running AudioSystem it plays nothing.
class AudioSource : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Starts `clip` from the beginning, replacing the source's own voice (one-shots go on).
  void Play();
  /// Plays `clip` once over whatever is playing, at `volumeScale` × volume and `pan` (-1 left,
  /// 1 right). The same clip asked for again before any of it has sounded (one press heard by
  /// two handlers) is not started twice.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f, float pan = 0.0f);
  /// Stops the source's own voice and its one-shots.
  void Stop();
  /// True while the source's own voice or one of its one-shots is still sounding.
  bool isPlaying() const;
  /// Playback position of the source's own voice in seconds; 0 when it is not playing.
  float time() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The clip Play starts.
  std::shared_ptr<AudioClip> clip;
  /// Volume 0..1 of every voice of this source; changes apply from the next Update.
  float volume = 1;
  /// Whether Play's voice starts again at the clip's end; changes apply from the next Update.
  bool loop = false;
  /// Where Play's voice sounds, -1 (left) to 1 (right); changes apply from the next Update.
  float pan = 0;
  /// Starts the clip whenever the source becomes active and enabled.
  bool playOnAwake = true;
  /// The mixer bus its voices play on.
  AudioBus bus = AudioBus::Effects;

 private:
  struct Shot {
    VoiceId voice;
    float volumeScale;
    const AudioClip* clip;
  };
  bool CanPlay(const char* what) const;
  void StopVoices();

  VoiceId voice_ = 0;
  std::vector<Shot> shots_;
};

}  // namespace rb
