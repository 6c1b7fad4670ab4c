/*
 * Checks the ways an AudioClip gets its samples: built-in sounds by name, tones spelled
 * "tone:FREQUENCY:SECONDS", and WAV files under sounds/. Whatever the source, the result is mono
 * float samples at 44100 per second. Each test has its own temporary content folder and cache, and
 * the file decoder is installed before the test and removed after it. Expected lengths and levels
 * are worked out from the sample rate and the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/backends/sdl/SdlWavLoader.h"

namespace rb {
namespace {

// Takes the largest distance from zero on either side; a clip without samples gives 0.
float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float v : clip.samples()) peak = std::max(peak, std::abs(v));
  return peak;
}

/// A private content folder with a sounds/ directory and a cache over it; recorded sounds are
/// read with the SDL decoder, as the game reads them.
class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running side by side out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-audio-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since a stray WAV would
    // replace a generated sound.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sounds");
    cache_ = std::make_unique<AssetCache>(dir_);
    // The decoder is set for the whole class, not for one cache, so TearDown has to take it out
    // again.
    AudioClip::SetFileDecoder(&SdlWavLoader::Load);
  }
  void TearDown() override {
    AudioClip::SetFileDecoder(nullptr);
    std::filesystem::remove_all(dir_);
  }

  /// Writes sounds/NAME.wav as 16-bit PCM with interleaved `samples`.
  void WriteWav(const std::string& name, int channels, int rate,
                const std::vector<std::int16_t>& samples) {
    std::ofstream out(dir_ / "sounds" / (name + ".wav"), std::ios::binary);
    // Copies the value's bytes in memory order, which gives the little-endian numbers WAV needs on
    // a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts everything after this field: 36 more header bytes plus the data. A hundred
    // mono samples make 200 data bytes, so 236 is written.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: mono at 44100 gives 88200 and 2, stereo at 22050
    // gives 88200 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
  }

  std::shared_ptr<AudioClip> Get(const std::string& name, std::string& error) {
    return cache_->Get<AudioClip>(name, error);
  }

  std::filesystem::path dir_;
  std::unique_ptr<AssetCache> cache_;
};

struct GeneratedCase {
  const char* name;
  size_t frames;
  float peak;
};

// Frame counts are seconds times 44100: the beep's 6615 frames are 0.15 s, the click's 1323 are
// 0.03 s, and "tone:440:0.2" gives 8820.
TEST_F(AudioClipTest, GeneratedSoundsHaveTheirLengthAndLoudness) {
  const GeneratedCase cases[] = {
      {"beep", 6615, 0.5f},         {"click", 1323, 0.6f},  {"coin", 13230, 0.45f},
      {"whoosh", 17640, 0.5f},      {"noise", 22050, 0.5f}, {"tone:440:0.2", 8820, 0.5f},
      {"tone:1000:2", 88200, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = Get(c.name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_NEAR(clip->length(), c.frames / 44100.0f, 1e-6f);
    EXPECT_NEAR(Peak(*clip), c.peak, 0.01f);
    // Fades at both ends: no click when the sound starts or stops.
    EXPECT_LT(std::abs(clip->samples().front()), 0.01f);
    EXPECT_LT(std::abs(clip->samples().back()), 0.05f);
  }
}

TEST_F(AudioClipTest, ToneHasItsFrequencyAndGeneratedSoundsRepeat) {
  std::string error;
  auto tone = AudioClip::Load(*cache_, "tone:440:0.2", error);
  ASSERT_TRUE(tone) << error;
  int crossings = 0;
  const auto& s = tone->samples();
  // Counts sign changes. Zero counts as positive, so a sample exactly on zero between two signs is
  // not counted twice. 440 Hz for 0.2 s is 88 cycles, so about 176 changes.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  EXPECT_NEAR(crossings, 2 * 440 * 0.2, 2);  // two zero crossings per cycle

  // Load is called directly so that the sound is built twice; through Get, both could be the same
  // cached clip and the comparison would prove nothing.
  auto a = AudioClip::Load(*cache_, "whoosh", error);
  auto b = AudioClip::Load(*cache_, "whoosh", error);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples(), b->samples());
}

// The bad tones cover a missing length, text in place of a number, a frequency of zero or above
// half the sample rate (22050), lengths that are negative, zero or too long, and trailing
// characters. The error must quote the whole requested name.
TEST_F(AudioClipTest, UnknownNamesAndBadTonesFailWithTheirName) {
  for (const char* name : {"boop", "tone:440", "tone:abc:0.2", "tone:0:1", "tone:30000:1",
                           "tone:440:-1", "tone:440:0", "tone:440:100", "tone:440:0.2x"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(Get(name, error));
    EXPECT_NE(error.find(std::string("sound '") + name + "' not found"), std::string::npos)
        << error;
  }
}

TEST_F(AudioClipTest, WavFilesAreConvertedToMonoFloatAt44100) {
  // Mono at the mixer rate: read sample for sample.
  std::vector<std::int16_t> ramp;
  // Runs from -8820 to 8816, inside the 16-bit range, with every value different, so a dropped or
  // shifted sample shows at the ends.
  for (int i = 0; i < 4410; ++i) ramp.push_back(static_cast<std::int16_t>(i * 4 - 8820));
  WriteWav("ramp", 1, 44100, ramp);
  std::string error;
  auto clip = Get("ramp", error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->frames(), 4410u);
  // Dividing by 32768 maps the 16-bit range onto -1 to 1.
  EXPECT_FLOAT_EQ(clip->samples()[0], -8820 / 32768.0f);
  EXPECT_FLOAT_EQ(clip->samples()[4409], (4409 * 4 - 8820) / 32768.0f);

  // Stereo at half the rate: channels averaged, twice the frames.
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 2205; ++i) {
    stereo.push_back(16384);
    stereo.push_back(0);
  }
  WriteWav("stereo", 2, 22050, stereo);
  clip = Get("stereo", error);
  ASSERT_TRUE(clip) << error;
  // Resampling may add or lose a few frames at the edges, so the count has some slack and the
  // level is read in the middle. There 16384 is 0.5, and averaged with the silent channel it gives
  // 0.25.
  EXPECT_NEAR(static_cast<double>(clip->frames()), 4410, 8);
  EXPECT_NEAR(clip->samples()[clip->frames() / 2], 0.25f, 0.01f);
}

TEST_F(AudioClipTest, AFileReplacesTheGeneratedSoundOfItsName) {
  // The generated beep has 6615 frames, so a length of 100 can only come from this file.
  WriteWav("beep", 1, 44100, std::vector<std::int16_t>(100, 1000));
  std::string error;
  auto clip = Get("beep", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frames(), 100u);
}

TEST_F(AudioClipTest, BrokenWavFilesFailWithTheFileName) {
  std::ofstream(dir_ / "sounds" / "junk.wav") << "this is not a sound";
  // A well-formed header with no samples must fail just like a file that is not a WAV at all.
  WriteWav("empty", 1, 44100, {});
  for (const char* name : {"junk", "empty"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(Get(name, error));
    EXPECT_NE(error.find(std::string(name) + ".wav"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rb
