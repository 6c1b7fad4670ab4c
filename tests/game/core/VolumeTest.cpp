/*
 * Checks how a volume setting becomes loudness, in three layers. Plain conversions between slider
 * percent, whole decibels and linear gain come first, then a mixer whose output samples are
 * compared, and last the app controller, which applies stored decibels at its start and passes on
 * each later write. Settings are stored in decibels, where 0 is full volume and -80 is silence.
 * The controller tests need the audio system to exist before the controller starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioDevice.h"

#include "game/core/AppController.h"
#include "game/core/Volume.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

struct GainCase {
  int decibels;
  float gain;
};

TEST(VolumeTest, StoredDecibelsBecomeLinearGain) {
  // Gain is 10^(dB / 20): -6 gives 10^-0.3 = 0.50119 and -20 gives 0.1. From -80 down it is 0, and
  // above 0 dB it stays at 1.
  const GainCase cases[] = {
      {0, 1.0f},   {-6, 0.50119f}, {-20, 0.1f}, {-79, 0.000112f},
      {-80, 0.0f}, {-100, 0.0f},   {3, 1.0f},   {40, 1.0f},
  };
  for (const GainCase& c : cases) {
    // At -80 the formula alone would give 0.0001. The tolerance is ten times smaller, so losing
    // the cut to silence would fail here.
    EXPECT_NEAR(volume::GainOfDecibels(c.decibels), c.gain, 1e-5f) << c.decibels << " dB";
  }
}

struct PercentCase {
  int percent;
  int decibels;
};

TEST(VolumeTest, SliderPercentMapsToDecibelsAndBack) {
  // The decibels follow 60 * log10(percent / 100), rounded: 50 % gives -18.06 and so -18, and 5 %
  // gives -78.06 and so -78. The logarithm has no value at 0 %, which takes the floor of -80
  // instead.
  const PercentCase cases[] = {{100, 0},  {95, -1},  {90, -3}, {50, -18},
                               {25, -36}, {10, -60}, {5, -78}, {0, -80}};
  for (const PercentCase& c : cases) {
    EXPECT_EQ(volume::DecibelsOfPercent(c.percent), c.decibels) << c.percent << " %";
    EXPECT_EQ(volume::PercentOfDecibels(c.decibels), c.percent) << c.decibels << " dB";
  }
}

TEST(VolumeTest, EveryStepReadsBackAsItself) {
  // Whole decibels are coarse near the top, where 100, 95 and 90 % give 0, -1 and -3. If two steps
  // rounded to the same decibel, one of them could not be read back, so a finer step or a flatter
  // curve can fail here.
  for (int p = 0; p <= 100; p += volume::kPercentStep) {
    EXPECT_EQ(volume::PercentOfDecibels(volume::DecibelsOfPercent(p)), p) << p << " %";
  }
}

TEST(VolumeTest, OutOfRangeValuesStayOnTheScale) {
  EXPECT_EQ(volume::DecibelsOfPercent(150), 0);
  EXPECT_EQ(volume::DecibelsOfPercent(-5), -80);
  EXPECT_EQ(volume::PercentOfDecibels(12), 100);
  EXPECT_EQ(volume::PercentOfDecibels(-200), 0);
  // A value no step wrote reads as the nearest step.
  EXPECT_EQ(volume::PercentOfDecibels(-19), 50);
}

// A constant 0.25 on both sides, as music.
class QuarterStream : public AudioStream {
 public:
  // A frame is a left and a right sample, hence 2 * frames floats. Returning the full count means
  // that the stream does not run out.
  std::size_t Read(float* out, std::size_t frames) override {
    std::fill(out, out + 2 * frames, 0.25f);
    return frames;
  }
};

struct SilenceCase {
  const char* slider;    // the one at 0 %
  float music, effects;  // what is left of each (left channel)
};

// Music (a voice and the stream, 0.25 each) and an effect (0.125), with one slider at 0 % and
// the others at 100 %: exactly that slider's sound goes.
TEST(VolumeTest, ASliderAtZeroSilencesExactlyItsBus) {
  // At full gain the music is 0.25 + 0.25 = 0.5 and the effect 0.125. These are exact binary
  // fractions and the gains are exactly 0 or 1, so the samples can be compared for equality.
  const SilenceCase cases[] = {{"master", 0, 0}, {"music", 0, 0.125f}, {"sfx", 0.5f, 0}};
  for (const SilenceCase& c : cases) {
    SCOPED_TRACE(c.slider);
    // A std::string, so that the comparison below is by text and not by pointer.
    const std::string slider = c.slider;
    auto percent = [&](const char* name) { return slider == name ? 0 : 100; };
    for (int part = 0; part < 2; ++part) {  // the music, then the effect alone
      // A new mixer for each part keeps the music out of the sample measured for the effect.
      AudioMixer mixer;
      volume::Apply(mixer, volume::DecibelsOfPercent(percent("master")),
                    volume::DecibelsOfPercent(percent("music")),
                    volume::DecibelsOfPercent(percent("sfx")));
      if (part == 0) {
        mixer.PlayMusic(std::make_unique<QuarterStream>(), 1, 0);
        mixer.Play(std::make_shared<AudioClip>("m", std::vector<float>{0.25f}), 1, false,
                   AudioBus::Music);
      } else {
        mixer.Play(std::make_shared<AudioClip>("e", std::vector<float>{0.125f}), 1, false,
                   AudioBus::Effects);
      }
      std::vector<float> out(2);
      mixer.Mix(out.data(), 1);
      EXPECT_EQ(out[0], part == 0 ? c.music : c.effects);
      EXPECT_EQ(out[1], out[0]);
    }
  }
}

class AppControllerVolumeTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Must exist before a controller starts, since that is when the stored volumes are applied.
    // The null device stands in for sound hardware.
    audio_ = std::make_unique<AudioSystem>(&NullAudioDevice::Open);
  }
  void TearDown() override {
    audio_.reset();
    GameFixture::TearDown();
  }
  AppController& StartController() {
    EXPECT_TRUE(LoadSceneText(
        R"({"objects": [{"id": 1, "name": "App", "components": [{"type": "AppController"}]}]})"));
    Frames(1);
    return *AppController::Instance;
  }
  AudioMixer& mixer() { return audio_->mixer(); }
  std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AppControllerVolumeTest, StartAppliesTheStoredVolumes) {
  store_->SetInt("MasterVol", -6);
  // -100 lies below the floor, so the music gain must be exactly 0 and not just very small.
  store_->SetInt("MusicVol", -100);
  store_->SetInt("SfxVol", -20);
  StartController();
  EXPECT_NEAR(mixer().MasterVolume(), 0.50119f, 1e-5f);
  EXPECT_EQ(mixer().BusVolume(AudioBus::Music), 0.0f);
  EXPECT_NEAR(mixer().BusVolume(AudioBus::Effects), 0.1f, 1e-5f);
}

TEST_F(AppControllerVolumeTest, AnEmptyStoreIsFullVolume) {
  // Moves the master off 1 first, so that the 1 checked below has to come from the controller's
  // start.
  mixer().SetMasterVolume(0.3f);
  StartController();
  EXPECT_EQ(mixer().MasterVolume(), 1.0f);
  EXPECT_EQ(mixer().BusVolume(AudioBus::Music), 1.0f);
  EXPECT_EQ(mixer().BusVolume(AudioBus::Effects), 1.0f);
}

TEST_F(AppControllerVolumeTest, WritingAVolumeChangesOnlyItsGain) {
  AppController& app = StartController();
  // No frame runs after any of these writes, so each setter must reach the mixer by itself.
  app.SetMusicVol(-20);
  EXPECT_NEAR(mixer().BusVolume(AudioBus::Music), 0.1f, 1e-5f);
  EXPECT_EQ(mixer().BusVolume(AudioBus::Effects), 1.0f);
  EXPECT_EQ(mixer().MasterVolume(), 1.0f);
  app.SetSfxVol(-80);
  EXPECT_EQ(mixer().BusVolume(AudioBus::Effects), 0.0f);
  app.SetMasterVol(-6);
  EXPECT_NEAR(mixer().MasterVolume(), 0.50119f, 1e-5f);
  // The store keeps the decibels as given, not the gain derived from them.
  EXPECT_EQ(store_->GetInt("MusicVol", 1), -20);
}

}  // namespace
}  // namespace rb
