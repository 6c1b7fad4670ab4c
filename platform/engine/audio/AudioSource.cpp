/*
 * Plays a component's clip and its one-shots as voices on the mixer of the live AudioSystem,
 * keeping the voice ids here. Play and PlayOneShot first go through CanPlay, so they can use
 * AudioSystem::Current() without another null check. Update then passes volume, loop and pan on to
 * the running voices. Stopping, disabling and destroying all meet in StopVoices, which also
 * forgets the ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioSystem.h"

namespace rb {

void AudioSource::Register(TypeRegistry& r) {
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("pan", &AudioSource::pan)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("bus", &AudioSource::bus)
      .Property("isPlaying", &AudioSource::isPlaying)
      .Action("Play", &AudioSource::Play)
      .Action("Stop", &AudioSource::Stop);
}

bool AudioSource::CanPlay(const char* what) const {
  if (!AudioSystem::Current()) return false;  // no audio in this run: silently nothing
  if (!isActiveAndEnabled()) {
    Log::Error(std::string("AudioSource on '") + gameObject().name() + "': " + what +
               " on a disabled source is ignored");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip) {
    Log::Error("AudioSource on '" + gameObject().name() + "': Play with no clip");
    return;
  }
  AudioMixer& mixer = AudioSystem::Current()->mixer();
  mixer.Stop(voice_);
  voice_ = mixer.Play(clip, volume, loop, bus, pan);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale, float pan) {
  if (!CanPlay("PlayOneShot")) return;
  if (!shot) {
    Log::Error("AudioSource on '" + gameObject().name() + "': PlayOneShot with no clip");
    return;
  }
  AudioMixer& mixer = AudioSystem::Current()->mixer();
  // Forget one-shots that have ended, so a source that fires often keeps a short list.
  std::erase_if(shots_, [&](const Shot& s) { return !mixer.IsPlaying(s.voice); });
  // A shot still at position 0 counts as unheard, so a second request for the same clip, matched
  // by address, is dropped. Once the position has moved on, the clip may overlap itself.
  const bool unheard = std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) {
    return s.clip == shot.get() && mixer.Position(s.voice) == 0;
  });
  if (unheard) return;
  Log::Debug("audio", "'{}' plays {} at frame {}", gameObject().name(), shot->name(),
             mixer.FramesMixed());
  // Taken before the move, which may leave shot empty. The address is only compared, never
  // dereferenced.
  const AudioClip* played = shot.get();
  // The pan here is the parameter, not the field, and Update leaves it alone for one-shots.
  VoiceId id = mixer.Play(std::move(shot), volume * volumeScale, false, bus, pan);
  if (id != 0) shots_.push_back({id, volumeScale, played});
}

void AudioSource::Stop() { StopVoices(); }

// The ids are dropped even with no AudioSystem, so a repeated call, as on disable and then
// destroy, has no old voice to stop.
void AudioSource::StopVoices() {
  if (AudioSystem* audio = AudioSystem::Current()) {
    audio->mixer().Stop(voice_);
    for (const Shot& s : shots_) audio->mixer().Stop(s.voice);
  }
  voice_ = 0;
  shots_.clear();
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return false;
  if (audio->mixer().IsPlaying(voice_)) return true;
  return std::any_of(shots_.begin(), shots_.end(),
                     [&](const Shot& s) { return audio->mixer().IsPlaying(s.voice); });
}

float AudioSource::time() const {
  AudioSystem* audio = AudioSystem::Current();
  return audio ? static_cast<float>(audio->mixer().Position(voice_)) : 0.0f;
}

void AudioSource::OnEnable() {
  // Testing clip here keeps a source without one from logging Play's error whenever it is enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  AudioMixer& mixer = audio->mixer();
  mixer.SetVolume(voice_, volume);
  mixer.SetLoop(voice_, loop);
  mixer.SetPan(voice_, pan);
  // The scale is kept per shot so it survives volume changes: volume 0.5 with scale 0.5 gives
  // 0.25.
  for (const Shot& s : shots_) mixer.SetVolume(s.voice, volume * s.volumeScale);
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

}  // namespace rb
