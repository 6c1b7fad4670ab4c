/*
 * Mixes clip voices and one streamed piece of music into stereo, with control calls on the game
 * thread and Mix or Advance possibly on a device thread. Both of these go through Run, which moves
 * the voices on and then the music; Mix also passes the sum through a limiter. The mutex guards
 * the voices, volumes and music state, while stream decoding is done without it so that output
 * need not wait. Run only marks a voice as ended, and Update, which has to be called regularly,
 * releases its clip and refills the music ring.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rb {
namespace {

// Shared by every mixer, so a voice id kept by a source can never name a voice of a later mixer.
std::atomic<VoiceId> nextVoiceId{1};

float NonNegative(float v) { return v > 0 ? v : 0.0f; }  // also turns NaN into 0

// NaN and infinities become centre; finite values are clamped.
float Pan(float pan) { return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f; }

// Moves `value` toward `target` by at most `step`.
float Toward(float value, float target, float step) {
  // The min and max stop the value at the target: 0.95 toward 1 by 0.1 gives 1, not 1.05.
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// Rounds to the nearest frame, so 0.1 seconds is 4410 frames; negative or NaN seconds give 0.
std::size_t Frames(float seconds) {
  return static_cast<std::size_t>(std::lround(NonNegative(seconds) * AudioClip::kSampleRate));
}

}  // namespace

// Play keeps the list within kMaxVoices, so with this room reserved push_back does not reallocate
// under the lock.
AudioMixer::AudioMixer() { voices_.reserve(kMaxVoices); }

float AudioMixer::Gain(const Voice& v) const {
  return v.volume * busVolume_[static_cast<size_t>(v.bus)];
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                         AudioBus bus, float pan) {
  // An empty clip must stay out: looped, it would keep Run's inner loop from ever advancing.
  if (!clip || clip->frames() == 0) return 0;
  Voice voice{0, std::move(clip), NonNegative(volume), Pan(pan), loop, bus, 0, false};
  std::shared_ptr<const AudioClip> dropped;  // let go of outside the lock
  std::lock_guard lock(mutex_);
  // Ended voices that Update has not cleared yet must not count toward the limit or be picked as
  // the quietest.
  std::erase_if(voices_, [](const Voice& v) { return v.ended; });
  if (voices_.size() >= kMaxVoices) {
    auto quietest = std::min_element(voices_.begin(), voices_.end(),
                                     [&](auto& a, auto& b) { return Gain(a) < Gain(b); });
    // On a tie the voice already playing stays. Gain covers voice and bus volume; the master
    // volume scales both sides alike and would not change the order.
    if (Gain(voice) <= Gain(*quietest)) return 0;
    dropped = std::move(quietest->clip);
    // Erasing rather than overwriting the slot keeps the list in start order.
    voices_.erase(quietest);
  }
  voice.id = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

// The caller must hold mutex_, and the pointer is good only while it does, since Play, Stop and
// Update can shift the list. A voice that has ended counts as not found, even before it is erased.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [&](auto& v) { return v.id == voice && !v.ended; });
  return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [&](auto& v) { return v.id == voice && !v.ended; });
  return it == voices_.end() ? nullptr : &*it;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](auto& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
  // The stream itself stays until the next Update or PlayMusic, which drops it on the game thread.
  music_.playing = false;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return FindLocked(voice) != nullptr;
}

// For a looping voice this is the place within the current pass, as Run sets the position back to
// 0 at each wrap.
double AudioMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = FindLocked(voice);
  return v ? static_cast<double>(v->position) / AudioClip::kSampleRate : 0.0;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->volume = NonNegative(volume);
}

void AudioMixer::SetPan(VoiceId voice, float pan) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->pan = Pan(pan);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->loop = loop;
}

void AudioMixer::PlayMusic(std::unique_ptr<AudioStream> stream, float volume, float fadeSeconds) {
  {
    // The callback leaves the ring alone from here until the new music is read ahead: blocks
    // mixed meanwhile have no music rather than an underrun.
    std::lock_guard lock(mutex_);
    music_.playing = false;
    musicRing_.Clear();
  }
  // Declared before the second lock, so the old stream is destroyed after that lock is released.
  std::unique_ptr<AudioStream> previous = std::move(musicStream_);
  musicStream_ = std::move(stream);
  // Decodes without the lock, which is possible because playing is false and RunMusic therefore
  // does not touch the ring. A null stream skips this and leaves no music playing.
  const bool ended = musicStream_ && !musicRing_.Fill(*musicStream_);
  std::lock_guard lock(mutex_);
  // The underrun count and the duck outlive a change of music: a new piece that starts during an
  // announcement starts ducked too.
  const std::uint64_t underruns = music_.underruns;
  const float duck = music_.duck, duckTarget = music_.duckTarget;
  const std::size_t duckHold = music_.duckHold;
  music_ = Music{};
  music_.underruns = underruns;
  music_.duck = duck;
  music_.duckTarget = duckTarget;
  music_.duckHold = duckHold;
  music_.playing = musicStream_ != nullptr;
  music_.streamEnded = ended;
  music_.volume = NonNegative(volume);
  music_.target = 1;
  const std::size_t fade = Frames(fadeSeconds);
  music_.gain = fade > 0 ? 0.0f : 1.0f;
  // Gain per frame: a fade of 2 seconds takes 88200 steps from 0 to 1. Without a fade the gain
  // already equals its target, so a step of 0 is enough.
  music_.fadeStep = fade > 0 ? 1.0f / static_cast<float>(fade) : 0.0f;
}

void AudioMixer::StopMusic(float fadeSeconds) {
  std::lock_guard lock(mutex_);
  if (!music_.playing) return;
  const std::size_t fade = Frames(fadeSeconds);
  // Music still at gain 0 has nothing to fade, and its step would come out as 0.
  if (fade == 0 || music_.gain <= 0) {
    music_.playing = false;
    return;
  }
  music_.stopping = true;
  music_.target = 0;
  // Starts from the gain reached so far, so stopping halfway through a fade-in at 0.5 still takes
  // the full time: over 1 second each frame takes off 0.5 / 44100.
  music_.fadeStep = music_.gain / static_cast<float>(fade);
}

bool AudioMixer::MusicPlaying() const {
  std::lock_guard lock(mutex_);
  return music_.playing;
}

void AudioMixer::DuckMusic(float gain, float seconds) {
  std::lock_guard lock(mutex_);
  // A gain that is not finite means no duck. The hold is counted down in RunMusic by music frames
  // played, so it stands still while no music plays.
  music_.duckTarget = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
  music_.duckHold = Frames(seconds);
}

float AudioMixer::MusicGain() const {
  std::lock_guard lock(mutex_);
  return music_.playing ? music_.volume * music_.gain * music_.duck : 0.0f;
}

std::uint64_t AudioMixer::MusicUnderruns() const {
  std::lock_guard lock(mutex_);
  return music_.underruns;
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
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

void AudioMixer::Update() {
  std::unique_ptr<AudioStream> finished;  // closed outside the lock
  {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    // Music that ended or was stopped gives up its stream here, which leaves musicStream_ null and
    // ends the method below.
    if (!music_.playing) finished = std::move(musicStream_);
  }
  if (!musicStream_) return;
  // Only this thread writes the ring, so the decoding runs without the lock.
  if (!musicRing_.Fill(*musicStream_)) {
    std::lock_guard lock(mutex_);
    music_.streamEnded = true;
  }
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  // Run adds to what the buffer holds, so it has to start at silence.
  std::fill(out, out + 2 * frames, 0.0f);
  Run(out, frames);
  // Gain regained per frame: 0.5 spread over 0.25 × 44100 = 11025 frames.
  const float release = 0.5f / (kLimiterRelease * AudioClip::kSampleRate);
  for (std::size_t i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    // Both channels share one gain, taken from the louder, so limiting does not shift the stereo
    // balance.
    const float peak = std::max(std::abs(left), std::abs(right));
    // Recovery comes before the check, so the raised gain is still held to what this frame allows.
    // A peak of 2 brings it down to about 0.4456 at once.
    limiterGain_ = std::min(1.0f, limiterGain_ + release);
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    // Clamped as well, against the product rounding a hair past the ceiling.
    left = std::clamp(left * limiterGain_, -kCeiling, kCeiling);
    right = std::clamp(right * limiterGain_, -kCeiling, kCeiling);
  }
}

std::uint64_t AudioMixer::FramesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

void AudioMixer::Advance(std::size_t frames) { Run(nullptr, frames); }

void AudioMixer::Run(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  framesMixed_ += frames;
  for (Voice& v : voices_) {
    if (v.ended) continue;
    const std::vector<float>& samples = v.clip->samples();
    // Read once per block under the lock, so a volume or pan change is heard from the next block
    // on. At pan 0.5 the left side gets half the gain and the right side all of it.
    const float gain = Gain(v) * masterVolume_;
    // A balance: centred, both sides play the clip as it is; panned, the far side fades out.
    const float left = gain * std::min(1.0f, 1 - v.pan), right = gain * std::min(1.0f, 1 + v.pan);
    std::size_t done = 0;
    while (done < frames) {
      // Plays up to the clip's end or the block's end, whichever is nearer. A looping clip of 100
      // samples at position 90 fills 256 frames in runs of 10, 100, 100 and 46.
      std::size_t n = std::min(frames - done, samples.size() - v.position);
      if (out) {
        float* at = out + 2 * done;
        for (std::size_t i = 0; i < n; ++i) {
          at[2 * i] += left * samples[v.position + i];
          at[2 * i + 1] += right * samples[v.position + i];
        }
      }
      v.position += n;
      done += n;
      if (v.position < samples.size()) continue;
      if (!v.loop) {
        v.ended = true;  // its clip is let go by Update, on the game thread
        break;
      }
      v.position = 0;
    }
  }
  // Called with mutex_ still held, which RunMusic relies on and does not take itself.
  RunMusic(out, frames);
}

void AudioMixer::RunMusic(float* out, std::size_t frames) {
  if (!music_.playing) return;
  const float level =
      music_.volume * busVolume_[static_cast<size_t>(AudioBus::Music)] * masterVolume_;
  // A full swing of the duck from 1 to 0 takes 4410 frames; going down to 0.5 takes half of that.
  const float duckStep = 1.0f / (kDuckRamp * AudioClip::kSampleRate);
  // Fade and duck move only on frames that are read, so both pause while the ring is empty.
  std::size_t n = std::min(frames, musicRing_.Readable());
  for (std::size_t i = 0; i < n; ++i) {
    music_.gain = Toward(music_.gain, music_.target, music_.fadeStep);
    if (music_.duckHold > 0) {
      --music_.duckHold;
      music_.duck = Toward(music_.duck, music_.duckTarget, duckStep);
    } else {
      music_.duck = Toward(music_.duck, 1.0f, duckStep);
    }
    if (out) {
      const float* frame = musicRing_.Frame(i);
      const float gain = level * music_.gain * music_.duck;
      out[2 * i] += gain * frame[0];
      out[2 * i + 1] += gain * frame[1];
    }
    if (music_.stopping && music_.gain <= 0) {
      music_.playing = false;
      // Counts the frame that reached silence as used, so exactly the frames gone through are
      // consumed below.
      n = i + 1;
      break;
    }
  }
  musicRing_.Consume(n);
  // Music whose last frame falls right at the block's end still counts as playing until the next
  // block finds the ring empty.
  if (!music_.playing || n == frames) return;
  if (music_.streamEnded) {
    music_.playing = false;  // played to its end
  } else {
    // With 512 frames asked for and 300 ready, 212 are added; the rest of the block has no music,
    // and playing goes on once Update has refilled the ring.
    music_.underruns += frames - n;
  }
}

}  // namespace rb
