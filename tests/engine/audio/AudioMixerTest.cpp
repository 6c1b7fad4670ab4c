/*
 * Drives an AudioMixer by hand, with no device: a test starts voices with Play, pulls frames with
 * Mix or skips them with Advance, and queries the voices by the ids Play returned. The clips are a
 * few constant samples, so each expected output can be worked out on paper. The last test instead
 * mixes on a second thread while voices change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace rb {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples) {
  return std::make_shared<AudioClip>("test", std::move(samples));
}

std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
  // 99 lies far outside the -1 to 1 output range, so a frame left unwritten stands out.
  std::vector<float> out(frames, 99.0f);  // Mix must overwrite, not add to, what is there
  mixer.Mix(out.data(), frames);
  return out;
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

TEST(AudioMixerTest, ClampsTheSumToFullScale) {
  AudioMixer mixer;
  for (int i = 0; i < 2; ++i) mixer.Play(Clip({0.8f, -0.8f, 0.3f}), 1.0f, false, AudioBus::Music);
  // The sums are 1.6, -1.6 and 0.6: the first two are cut to full scale, and the third passes
  // unchanged.
  EXPECT_EQ(Mix(mixer, 3), (std::vector<float>{1.0f, -1.0f, 0.6f}));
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

// A device thread mixes while the game thread starts, changes and stops voices; the
// sanitizer builds check that they never touch the voices at the same time.
TEST(AudioMixerTest, MixesOnADeviceThreadWhileTheGameChangesVoices) {
  AudioMixer mixer;
  auto clip = Clip(std::vector<float>(300, 0.1f));
  std::thread device([&] {
    // The block belongs to this thread alone; the mixer is the only thing both threads change.
    std::vector<float> block(256);
    for (int i = 0; i < 2000; ++i) mixer.Mix(block.data(), block.size());
  });
  for (int i = 0; i < 2000; ++i) {
    // A one-shot of 300 frames is over after two blocks of 256, so the calls below may meet a
    // voice that has already ended.
    VoiceId v = mixer.Play(clip, 1, i % 3 == 0, AudioBus::Effects);
    mixer.SetVolume(v, 0.5f);
    // Looping voices started at odd steps are never stopped here, so 333 of them are left for
    // StopAll.
    if (i % 2 == 0) mixer.Stop(v);
  }
  // The thread must be finished before the final count, and before the mixer it uses is destroyed.
  device.join();
  mixer.StopAll();
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace
}  // namespace rb
