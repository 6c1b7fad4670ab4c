#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace rb {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples) {
  return std::make_shared<AudioClip>("test", std::move(samples));
}

std::vector<float> Stereo(AudioMixer& mixer, size_t frames) {
  std::vector<float> out(2 * frames, 99.0f);  // Mix must overwrite, not add to, what is there
  mixer.Mix(out.data(), frames);
  return out;
}

// The left channel, which a centred voice plays as it is.
std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
  std::vector<float> stereo = Stereo(mixer, frames), left(frames);
  for (size_t i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

TEST(AudioMixerTest, SumsVoicesScaledByVolumeUntilEachEnds) {
  AudioMixer mixer;
  VoiceId a = mixer.Play(Clip(std::vector<float>(4, 0.2f)), 1.0f, false, AudioBus::Effects);
  VoiceId b = mixer.Play(Clip(std::vector<float>(8, 0.1f)), 0.5f, false, AudioBus::Effects);
  EXPECT_NE(a, b);
  EXPECT_EQ(mixer.VoiceCount(), 2u);
  std::vector<float> out = Mix(mixer, 10);
  // Both voices sound for four frames: 0.2 * 1 + 0.1 * 0.5 = 0.25. Then the second goes on alone
  // at 0.05 until its eighth frame, and the rest is silence.
  std::vector<float> expected = {0.25f, 0.25f, 0.25f, 0.25f, 0.05f, 0.05f, 0.05f, 0.05f, 0, 0};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
  // Mix itself drops voices that reach their end; no further call is needed.
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_FALSE(mixer.IsPlaying(b));
  EXPECT_EQ(mixer.VoiceCount(), 0u);
  EXPECT_EQ(Mix(mixer, 3), std::vector<float>(3, 0.0f));
}

TEST(AudioMixerTest, TheLimiterKeepsPiledUpSoundsUnderTheCeilingThenLetsGo) {
  AudioMixer mixer;
  // Two voices summing to 1.6 for a moment, then a quiet tail.
  std::vector<float> loud(100, 0.8f), tail(20000, 0.2f);
  loud.insert(loud.end(), tail.begin(), tail.end());
  for (int i = 0; i < 2; ++i) mixer.Play(Clip(loud), 1.0f, false, AudioBus::Effects);
  std::vector<float> out = Stereo(mixer, loud.size());
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_FLOAT_EQ(peak, AudioMixer::kCeiling);  // turned down, never clipped
  EXPECT_NEAR(out[0], AudioMixer::kCeiling, 1e-6f);
  EXPECT_LT(out[2 * 100], 0.4f);  // the tail starts turned down ...
  const auto released = static_cast<size_t>(AudioMixer::kLimiterRelease * 44100) + 100;
  EXPECT_FLOAT_EQ(out[2 * (released + 10)], 0.4f);  // ... and is back in full after the release
  // A mix under the ceiling passes untouched.
  AudioMixer quiet;
  quiet.Play(Clip({0.8f, -0.85f, 0.3f}), 1.0f, false, AudioBus::Music);
  EXPECT_EQ(Mix(quiet, 3), (std::vector<float>{0.8f, -0.85f, 0.3f}));
}

struct GainCase {
  float music, effects, master, expected;
};

// A voice's gain is its own volume times its bus times the master. With both buses at 0.5 and the
// master at 2, (0.25 + 0.125) * 2 = 0.75, so a master above 1 amplifies. A bus volume of -1 acts
// as 0.
TEST(AudioMixerTest, BusAndMasterVolumesScaleTheirVoices) {
  // A music voice at 0.5 and an effects voice at 0.25.
  const GainCase cases[] = {
      {1, 1, 1, 0.75f}, {0, 1, 1, 0.25f},  {1, 0, 1, 0.5f},      {0.5f, 0.5f, 2, 0.75f},
      {1, 1, 0, 0.0f},  {-1, 1, 1, 0.25f}, {1, 1, 0.5f, 0.375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.music << " " << c.effects << " " << c.master);
    AudioMixer mixer;
    mixer.SetBusVolume(AudioBus::Music, c.music);
    mixer.SetBusVolume(AudioBus::Effects, c.effects);
    mixer.SetMasterVolume(c.master);
    mixer.Play(Clip({0.5f}), 1.0f, false, AudioBus::Music);
    mixer.Play(Clip({0.5f}), 0.5f, false, AudioBus::Effects);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], c.expected);
  }
  AudioMixer mixer;
  mixer.SetBusVolume(AudioBus::Music, -3);
  // The negative value is stored as 0, and the other bus keeps its default of 1.
  EXPECT_EQ(mixer.BusVolume(AudioBus::Music), 0.0f);
  EXPECT_EQ(mixer.BusVolume(AudioBus::Effects), 1.0f);
}

TEST(AudioMixerTest, LoopingVoicesWrapUntilTheLoopIsCleared) {
  AudioMixer mixer;
  VoiceId v = mixer.Play(Clip({0.1f, 0.2f, 0.3f}), 1.0f, true, AudioBus::Music);
  // Seven frames are two full loops of three plus one frame, which leaves the voice at frame 1.
  std::vector<float> out = Mix(mixer, 7);
  std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_DOUBLE_EQ(mixer.Position(v), 1.0 / 44100);

  mixer.Advance(3000);  // a whole number of loops plus the same offset
  EXPECT_DOUBLE_EQ(mixer.Position(v), 1.0 / 44100);
  // Clearing the loop does not cut the voice off: from frame 1 it still plays 0.2 and 0.3, then
  // ends.
  mixer.SetLoop(v, false);
  out = Mix(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[1], 0.3f);
  EXPECT_FLOAT_EQ(out[2], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioMixerTest, AdvanceMovesVoicesLikeMixAndEndsThemAtTheirLength) {
  AudioMixer mixer;
  VoiceId v = mixer.Play(Clip(std::vector<float>(100, 0.5f)), 1.0f, false, AudioBus::Effects);
  mixer.Advance(60);
  EXPECT_DOUBLE_EQ(mixer.Position(v), 60.0 / 44100);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);  // playing on from where Advance left it
  // 60 + 1 + 38 = 99 of 100 frames are used, so the voice is still playing; one more frame ends
  // it.
  mixer.Advance(38);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Advance(1);
  EXPECT_FALSE(mixer.IsPlaying(v));
  // A voice that has ended reports position 0, not its length.
  EXPECT_EQ(mixer.Position(v), 0.0);
}

TEST(AudioMixerTest, StopAndBadRequestsAreSafe) {
  AudioMixer mixer;
  // Id 0 means no voice was started. An empty clip is refused even when looping, as it has no
  // frame to wrap to.
  EXPECT_EQ(mixer.Play(nullptr, 1, false, AudioBus::Effects), 0u);
  EXPECT_EQ(mixer.Play(Clip({}), 1, true, AudioBus::Effects), 0u);
  EXPECT_FALSE(mixer.IsPlaying(0));
  VoiceId kept = mixer.Play(Clip({0.25f, 0.25f}), 1, true, AudioBus::Effects);
  VoiceId stopped = mixer.Play(Clip({0.5f, 0.5f}), 1, true, AudioBus::Effects);
  mixer.Stop(stopped);
  // Stopping a voice twice, or stopping id 0, does nothing and leaves the other voice alone.
  mixer.Stop(stopped);
  mixer.Stop(0);
  mixer.SetVolume(stopped, 1);  // an ended voice is ignored
  EXPECT_FALSE(mixer.IsPlaying(stopped));
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f);
  // A negative volume silences the voice but does not end it.
  mixer.SetVolume(kept, -1);
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);
  mixer.StopAll();
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

struct PanCase {
  float pan, left, right;
};

TEST(AudioMixerTest, PanFadesTheFarSideOut) {
  const PanCase cases[] = {{0, 0.5f, 0.5f},     {-1, 0.5f, 0},        {1, 0, 0.5f},
                           {0.5f, 0.25f, 0.5f}, {-0.5f, 0.5f, 0.25f}, {-7, 0.5f, 0},
                           {NAN, 0.5f, 0.5f}};
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.pan);
    AudioMixer mixer;
    mixer.Play(Clip({0.5f}), 1, false, AudioBus::Effects, c.pan);
    std::vector<float> out = Stereo(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.right);
  }
  AudioMixer mixer;
  VoiceId v = mixer.Play(Clip({0.5f, 0.5f}), 1, false, AudioBus::Effects);
  mixer.SetPan(v, 1);
  EXPECT_EQ(Stereo(mixer, 1), (std::vector<float>{0, 0.5f}));
}

TEST(AudioMixerTest, BeyondTheVoiceLimitTheQuietestVoiceGoes) {
  AudioMixer mixer;
  std::vector<VoiceId> voices;
  // Volumes 0.10, 0.11, ... so voice 0 is the quietest; the clips are long enough to last.
  for (size_t i = 0; i < AudioMixer::kMaxVoices; ++i) {
    voices.push_back(mixer.Play(Clip(std::vector<float>(100, 0.01f)), 0.1f + 0.01f * i, false,
                                AudioBus::Effects));
  }
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
  // A voice quieter than all of them is not started.
  EXPECT_EQ(mixer.Play(Clip({0.1f}), 0.05f, false, AudioBus::Effects), 0u);
  // A louder one takes the quietest's place; the bus volume counts.
  VoiceId loud = mixer.Play(Clip({0.1f}), 1, false, AudioBus::Effects);
  EXPECT_NE(loud, 0u);
  EXPECT_FALSE(mixer.IsPlaying(voices[0]));
  EXPECT_TRUE(mixer.IsPlaying(voices[1]));
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
  mixer.SetBusVolume(AudioBus::Music, 0.5f);
  EXPECT_EQ(mixer.Play(Clip({0.1f}), 0.2f, false, AudioBus::Music), 0u);  // 0.1 in all
  // Ended voices make room.
  mixer.Advance(1);
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices - 1);
  EXPECT_NE(mixer.Play(Clip({0.1f}), 0.01f, false, AudioBus::Effects), 0u);
}

// A generated music stream: frame n is (n, -n) / 1e6, ending after `length` frames unless it
// loops.
class CountingStream : public AudioStream {
 public:
  CountingStream(std::size_t length, bool loop) : length_(length), loop_(loop) {}
  std::size_t Read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      if (at_ == length_) {
        if (!loop_) break;
        at_ = 0;
      }
      out[2 * done] = static_cast<float>(at_) / 1e6f;
      out[2 * done + 1] = -static_cast<float>(at_) / 1e6f;
      ++at_;
      ++done;
    }
    reads += frames;
    return done;
  }
  std::size_t reads = 0;

 private:
  std::size_t length_;
  bool loop_;
  std::size_t at_ = 0;
};

TEST(AudioMixerTest, MusicStreamsLoopingFromWhatTheGameThreadReadAhead) {
  AudioMixer mixer;
  auto owned = std::make_unique<CountingStream>(1000, true);
  CountingStream* stream = owned.get();
  mixer.PlayMusic(std::move(owned), 1, 0);
  EXPECT_TRUE(mixer.MusicPlaying());
  EXPECT_EQ(stream->reads, AudioMixer::kMusicAhead);  // read ahead at once, not in Mix
  std::vector<float> out = Stereo(mixer, 1500);
  EXPECT_EQ(stream->reads, AudioMixer::kMusicAhead);
  EXPECT_FLOAT_EQ(out[2 * 999], 999 / 1e6f);
  EXPECT_FLOAT_EQ(out[2 * 999 + 1], -999 / 1e6f);
  EXPECT_FLOAT_EQ(out[2 * 1000], 0);  // looped
  EXPECT_FLOAT_EQ(out[2 * 1499], 499 / 1e6f);
  mixer.Update();  // tops the ring up again
  EXPECT_EQ(stream->reads, AudioMixer::kMusicAhead + 1500);
  // Music is on the Music bus and under the master volume.
  mixer.SetBusVolume(AudioBus::Music, 0.5f);
  mixer.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Stereo(mixer, 1)[0], 500 / 1e6f / 4);
  EXPECT_EQ(mixer.MusicUnderruns(), 0u);
}

TEST(AudioMixerTest, MusicThatIsNotReadAheadCountsUnderrunsAndAnEndedStreamStops) {
  AudioMixer mixer;
  mixer.PlayMusic(std::make_unique<CountingStream>(10 * AudioMixer::kMusicAhead, false), 1, 0);
  mixer.Advance(AudioMixer::kMusicAhead + 100);  // the game thread never came back
  EXPECT_EQ(mixer.MusicUnderruns(), 100u);
  EXPECT_TRUE(mixer.MusicPlaying());

  mixer.PlayMusic(std::make_unique<CountingStream>(300, false), 1, 0);
  std::vector<float> out = Stereo(mixer, 400);
  EXPECT_FLOAT_EQ(out[2 * 299], 299 / 1e6f);
  EXPECT_FLOAT_EQ(out[2 * 300], 0);
  EXPECT_FALSE(mixer.MusicPlaying());
  EXPECT_EQ(mixer.MusicUnderruns(), 100u);  // an end is no underrun
  mixer.Update();
}

// A stream whose first read has the audio callback come in while the game thread decodes.
class CallbackDuringReadStream : public AudioStream {
 public:
  explicit CallbackDuringReadStream(AudioMixer& mixer) : mixer_(mixer) {}
  std::size_t Read(float* out, std::size_t frames) override {
    if (!calledBack_) {
      calledBack_ = true;
      std::vector<float> block(2 * 1024);
      mixer_.Mix(block.data(), 1024);
    }
    std::fill(out, out + 2 * frames, 0.25f);
    return frames;
  }

 private:
  AudioMixer& mixer_;
  bool calledBack_ = false;
};

TEST(AudioMixerTest, TheCallbackDuringTheFirstReadAheadFindsNoMusicYetRatherThanAnUnderrun) {
  AudioMixer mixer;
  mixer.PlayMusic(std::make_unique<CallbackDuringReadStream>(mixer), 1, 0);
  EXPECT_EQ(mixer.MusicUnderruns(), 0u);
  EXPECT_TRUE(mixer.MusicPlaying());
  EXPECT_FLOAT_EQ(Stereo(mixer, 1)[0], 0.25f);  // and from the next block on it plays
}

// A stream of constant 0.5 on both sides, so the output is the music's gain / 2.
class ConstantStream : public AudioStream {
 public:
  std::size_t Read(float* out, std::size_t frames) override {
    std::fill(out, out + 2 * frames, 0.5f);
    return frames;
  }
};

// Gain of the music (the left channel over 0.5) at the given frames of a mix of `frames`.
std::vector<float> MusicGains(AudioMixer& mixer, size_t frames, std::vector<size_t> at) {
  std::vector<float> out = Stereo(mixer, frames), gains;
  for (size_t i : at) gains.push_back(out[2 * i] / 0.5f);
  return gains;
}

TEST(AudioMixerTest, MusicFadesInAndOutOverTheGivenTime) {
  AudioMixer mixer;
  mixer.PlayMusic(std::make_unique<ConstantStream>(), 1, 0.01f);  // 441 frames
  std::vector<float> in = MusicGains(mixer, 882, {0, 219, 440, 881});
  EXPECT_NEAR(in[0], 1 / 441.0f, 1e-6f);
  EXPECT_NEAR(in[1], 0.5f, 3e-3f);
  EXPECT_FLOAT_EQ(in[2], 1);
  EXPECT_FLOAT_EQ(in[3], 1);
  mixer.StopMusic(0.01f);
  std::vector<float> out = MusicGains(mixer, 882, {219, 439, 440, 800});
  EXPECT_NEAR(out[0], 0.5f, 3e-3f);
  EXPECT_NEAR(out[1], 0, 3e-3f);
  EXPECT_FLOAT_EQ(out[2], 0);
  EXPECT_FLOAT_EQ(out[3], 0);
  EXPECT_FALSE(mixer.MusicPlaying());
  mixer.Update();  // lets go of the stream
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(AudioMixerTest, DuckHoldsTheMusicDownThenLetsItBack) {
  AudioMixer mixer;
  mixer.PlayMusic(std::make_unique<ConstantStream>(), 1, 0);
  mixer.DuckMusic(0.25f, 0.5f);  // 22050 frames; the ramp takes 4410 for a full swing
  const size_t ramp = static_cast<size_t>(AudioMixer::kDuckRamp * 44100);
  std::vector<float> gains = MusicGains(
      mixer, 30000, {0, ramp * 3 / 4, 22049, 22050 + ramp / 2, 22050 + ramp * 3 / 4 + 10});
  EXPECT_NEAR(gains[0], 1, 1e-3f);
  EXPECT_NEAR(gains[1], 0.25f, 1e-3f);  // reached after three quarters of a full ramp
  EXPECT_NEAR(gains[2], 0.25f, 1e-3f);
  EXPECT_NEAR(gains[3], 0.75f, 1e-3f);
  EXPECT_NEAR(gains[4], 1, 1e-3f);
  // Effects are never ducked.
  mixer.DuckMusic(0, 1);
  mixer.Play(Clip(std::vector<float>(ramp * 2, 0.5f)), 1, false, AudioBus::Effects);
  EXPECT_NEAR(MusicGains(mixer, ramp * 2, {ramp * 2 - 1})[0], 1, 1e-3f);
}

// A device thread mixes while the game thread starts, changes and stops voices; the
// sanitizer builds check that they never touch the voices at the same time.
TEST(AudioMixerTest, MixesOnADeviceThreadWhileTheGameChangesVoices) {
  AudioMixer mixer;
  auto clip = Clip(std::vector<float>(300, 0.1f));
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    for (int i = 0; i < 2000; ++i) mixer.Mix(block.data(), 256);
  });
  for (int i = 0; i < 2000; ++i) {
    VoiceId v = mixer.Play(clip, 1, i % 3 == 0, AudioBus::Effects);
    mixer.SetVolume(v, 0.5f);
    if (i % 2 == 0) mixer.Stop(v);
    mixer.Update();
  }
  device.join();
  mixer.StopAll();
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace
}  // namespace rb
