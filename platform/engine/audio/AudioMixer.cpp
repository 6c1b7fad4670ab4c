/*
 * Keeps the list of playing voices and turns it into sound or, without an output buffer, just into
 * elapsed time. Mix and Advance both go through Run, which moves positions on and drops finished
 * voices, so silent and audible runs end voices on the same frame. One mutex guards voices and
 * volumes, because a device thread may mix while the game changes them. Callers hold ids rather
 * than pointers, and an id whose voice has gone is simply not found.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>

namespace rb {
namespace {

// Shared by every mixer, so a voice id kept by a source can never name a voice of a later mixer.
std::atomic<VoiceId> nextVoiceId{1};

float NonNegative(float v) { return v > 0 ? v : 0.0f; }  // also turns NaN into 0

}  // namespace

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                         AudioBus bus) {
  // Run relies on this check: a looping voice with no samples would never advance and its loop
  // would not finish.
  if (!clip || clip->frames() == 0) return 0;
  VoiceId id = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  voices_.push_back(Voice{id, std::move(clip), NonNegative(volume), loop, bus, 0});
  return id;
}

// The caller must hold mutex_ and use the pointer only while holding it, since adding or erasing
// voices can move the elements.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](auto& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return FindLocked(voice) != nullptr;
}

double AudioMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = FindLocked(voice);
  return v ? static_cast<double>(v->position) / AudioClip::kSampleRate : 0.0;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->volume = NonNegative(volume);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->loop = loop;
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
  std::lock_guard lock(mutex_);
  busVolume_[static_cast<size_t>(bus)] = NonNegative(volume);
}

float AudioMixer::BusVolume(AudioBus bus) const {
  std::lock_guard lock(mutex_);
  return busVolume_[static_cast<size_t>(bus)];
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = NonNegative(volume);
}

float AudioMixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

std::size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  Run(out, frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(std::size_t frames) { Run(nullptr, frames); }

// Takes the lock itself, and std::mutex is not recursive, so it must not be called with mutex_
// held.
void AudioMixer::Run(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& samples = v.clip->samples();
    const float gain = v.volume * busVolume_[static_cast<size_t>(v.bus)] * masterVolume_;
    std::size_t done = 0;
    while (done < frames) {
      // Plays up to the end of the block or of the clip, whichever is nearer. A looping 100-frame
      // clip at position 90 asked for 30 frames gives 10, wraps to 0, then gives 20.
      std::size_t n = std::min(frames - done, samples.size() - v.position);
      if (out) {
        for (std::size_t i = 0; i < n; ++i) out[done + i] += gain * samples[v.position + i];
      }
      v.position += n;
      done += n;
      if (v.position < samples.size()) continue;
      if (!v.loop) break;  // ended: left at its end and removed below
      v.position = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples().size(); });
}

}  // namespace rb
