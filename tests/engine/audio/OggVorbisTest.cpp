/*
 * Checks decoding of Ogg Vorbis sounds along two paths: whole clips, fetched through AssetCache or
 * decoded from memory by OggVorbis::Decode, and streams read block by block from OggStream.
 * Shipped sounds and fuzz seeds are read where they lie; damaged variants are built in memory with
 * Bytes, altered, and written to a temporary folder that the fixture's own cache is rooted in. The
 * tests expect bad input to end in a refusal with a telling error, and input cut short after its
 * headers to play what is left. Stream output is compared with the decoded clip, which holds one
 * sample per frame where the stream writes two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggStream.h"
#include "engine/audio/OggVorbis.h"

namespace rb {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(RB_CONTENT_DIR) / "sounds";

// A file that can't be opened yields an empty vector rather than an error, so callers that need
// real content assert on the size first.
std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes absolute values, so a deep negative swing counts as much as a positive one; no samples
// give 0.
float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::abs(v));
  return peak;
}

// The Ogg pages before the first that carries sound (granule position above 0): the headers.
std::vector<char> HeaderPages(const std::vector<char>& file) {
  // An Ogg page starts with "OggS", a version byte and a flags byte, followed by the granule
  // position in bytes 6 to 13. That is why 14 bytes must remain: the loop can then read the whole
  // position without running off the end.
  for (size_t at = 0; at + 14 <= file.size(); ++at) {
    if (std::string_view(&file[at], 4) != "OggS") continue;
    bool sound = false;
    for (int b = 0; b < 8; ++b) sound |= file[at + 6 + b] != 0;
    if (sound) return std::vector<char>(file.begin(), file.begin() + static_cast<long>(at));
  }
  // No page had a position other than zero, so the whole file counts as headers.
  return file;
}

/// A private content folder whose sounds/ holds copies of shipped sounds, whole or damaged.
class OggVorbisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // folders. The folder is still cleared first, since a killed run may have left one behind
    // under a reused id.
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-ogg-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sounds");
    cache_ = std::make_unique<AssetCache>(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The name without its extension is what the cache is asked for: Write("junk", ...) is fetched
  // as "junk".
  std::filesystem::path Write(const std::string& name, const std::vector<char>& bytes) {
    std::filesystem::path file = dir_ / "sounds" / (name + ".ogg");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return file;
  }
  std::filesystem::path dir_;
  std::unique_ptr<AssetCache> cache_;
};

TEST_F(OggVorbisTest, EveryShippedSoundDecodesOnceIntoAnAudibleUnclippedClip) {
  AssetCache shipped(RB_CONTENT_DIR);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    auto clip = shipped.Get<AudioClip>(name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 4.0f);
    EXPECT_GT(Peak(clip->samples()), 0.2f);
    EXPECT_LE(Peak(clip->samples()), 1.0f);
    // Compares shared pointers, so an equal but freshly decoded clip would fail here.
    EXPECT_EQ(shipped.Get<AudioClip>(name, error), clip);  // the cache keeps the decoded clip
    ++count;
  }
  // Guards against the loop passing because the folder held few sounds or none.
  EXPECT_GE(count, 27);
}

TEST_F(OggVorbisTest, DamagedOrEmptyFilesFailWithTheFileNameAndNeverCrash) {
  const std::vector<char> whole = Bytes(kSounds / "hit_heavy.ogg");
  ASSERT_GT(whole.size(), 200u);
  std::vector<char> flipped = whole;
  // Starts at byte 0, so the very first "OggS" marker is broken along with every seventh byte
  // after it.
  for (size_t i = 0; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(~flipped[i]);
  Write("junk", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
  Write("empty", {});
  // The first Ogg page, with the identification header alone, takes 58 bytes, so 100 bytes end
  // before the remaining headers are complete.
  Write("headers", std::vector<char>(whole.begin(), whole.begin() + 100));
  Write("flipped", flipped);
  for (const char* name : {"junk", "empty", "headers", "flipped"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(cache_->Get<AudioClip>(name, error));
    EXPECT_NE(error.find(std::string(name) + ".ogg"), std::string::npos) << error;
  }
  // Cut short after its headers, a sound plays what survived.
  Write("cut", std::vector<char>(whole.begin(), whole.begin() + whole.size() * 2 / 3));
  std::string error;
  auto cut = cache_->Get<AudioClip>("cut", error);
  ASSERT_TRUE(cut) << error;
  // The cache is a temporary that is gone after this statement; the returned pointer keeps the
  // clip alive for the comparison.
  auto full = AssetCache(RB_CONTENT_DIR).Get<AudioClip>("hit_heavy", error);
  ASSERT_TRUE(full) << error;
  EXPECT_LT(cut->frames(), full->frames());
}

// A header whose codebook breaks off part way (found by the fuzzer): refused, and the decoder's
// memory goes with it (the sanitizer build checks for leaks).
TEST_F(OggVorbisTest, ABrokenCodebookIsRefusedWithoutLeaking) {
  const std::vector<char> bytes = Bytes(std::filesystem::path(RB_CONTENT_DIR) / ".." / "tests" /
                                        "fuzz" / "corpus" / "vorbis" / "bad_codebook.ogg");
  // Without this, a missing seed would reach the decoder as empty input and could pass for a
  // refused codebook.
  ASSERT_FALSE(bytes.empty());
  std::vector<float> samples;
  std::string error;
  EXPECT_FALSE(OggVorbis::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 samples, error));
  EXPECT_NE(error.find("not an Ogg Vorbis sound"), std::string::npos) << error;
}

// Comment headers stb_vorbis would crash on (both found by the fuzzer): more comments than its
// memory can list, and a comment of 2^32 - 1 bytes. Refused before it reads them.
TEST_F(OggVorbisTest, AnEndlessOrOverlongCommentIsRefused) {
  std::vector<char> bytes = Bytes(kSounds / "block.ogg");
  const std::string marker = "\x03vorbis";
  auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  ASSERT_NE(at, bytes.end());
  // After the type byte and "vorbis" (7 bytes) comes the vendor text's length, 32 bits with the
  // low byte first. Only the low two bytes are read, which is enough for a vendor text under 65536
  // bytes. The unsigned casts stop a byte of 0x80 or more from turning negative.
  const size_t vendor = static_cast<unsigned char>(at[7]) | static_cast<unsigned char>(at[8]) << 8;
  // The comment count follows the vendor text, at 7 + 4 + vendor. Four bytes of 0x7f make it
  // 2139062143.
  for (int i = 0; i < 4; ++i) at[11 + static_cast<long>(vendor) + i] = static_cast<char>(0x7f);
  std::vector<float> samples;
  std::string error;
  EXPECT_FALSE(OggVorbis::Decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size(), samples, error));
  EXPECT_NE(error.find("comments"), std::string::npos) << error;
  const std::filesystem::path file = Write("comments", bytes);
  // The same bytes must be refused when opened as a stream, where the error also has to name the
  // file.
  EXPECT_FALSE(OggStream::Open(file, true, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  // One comment whose length is 2^32 - 1.
  for (int i = 0; i < 4; ++i) at[11 + static_cast<long>(vendor) + i] = i == 0 ? 1 : 0;
  // The first comment's length sits right after the four-byte count, hence 15 instead of 11.
  for (int i = 0; i < 4; ++i) at[15 + static_cast<long>(vendor) + i] = static_cast<char>(0xff);
  EXPECT_FALSE(OggVorbis::Decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size(), samples, error));
  EXPECT_NE(error.find("comment 1 runs past"), std::string::npos) << error;
}

// The fuzzer's seeds include the inputs that once crashed stb_vorbis (a comment running past its
// packet, a long codeword, ...): each decodes into range or is refused, under the sanitizers.
TEST_F(OggVorbisTest, EveryFuzzSeedDecodesSafelyOrIsRefused) {
  const std::filesystem::path seeds =
      std::filesystem::path(RB_CONTENT_DIR) / ".." / "tests" / "fuzz" / "corpus" / "vorbis";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<char> bytes = Bytes(entry.path());
    std::vector<float> samples;
    std::string error;
    // Either outcome is accepted, but a success must stay within full scale and a refusal must
    // give a reason.
    if (OggVorbis::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                          samples, error)) {
      EXPECT_LE(Peak(samples), 1.0f);
    } else {
      EXPECT_FALSE(error.empty());
    }
    std::string streamError;
    if (auto stream = OggStream::Open(entry.path(), true, streamError)) {
      std::vector<float> out(2 * 4096);
      stream->Read(out.data(), 4096);
    }
    ++count;
  }
  EXPECT_GE(count, 8);
}

TEST_F(OggVorbisTest, AStreamPlaysTheFileOnBothSidesAndLoopsIt) {
  std::string error;
  auto clip = AssetCache(RB_CONTENT_DIR).Get<AudioClip>("menu_confirm", error);
  ASSERT_TRUE(clip) << error;
  const size_t length = clip->frames();

  auto once = OggStream::Open(kSounds / "menu_confirm.ogg", false, error);
  ASSERT_TRUE(once) << error;
  std::vector<float> out(2 * (length + 1000));
  // Asks for 1000 frames more than the file has, so the returned count shows where a stream that
  // doesn't loop ends.
  EXPECT_EQ(once->Read(out.data(), length + 1000),
            length);  // a mono file: its length, then the end
  for (size_t i = 0; i < length; i += 97) {
    EXPECT_FLOAT_EQ(out[2 * i], clip->samples()[i]) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], clip->samples()[i]) << i;
  }
  auto looping = OggStream::Open(kSounds / "menu_confirm.ogg", true, error);
  ASSERT_TRUE(looping) << error;
  std::vector<float> twice(2 * 2 * length);
  EXPECT_EQ(looping->Read(twice.data(), 2 * length), 2 * length);
  // Frame length + i is the second pass over frame i, so a gap or a lost frame at the seam would
  // shift the two apart.
  for (size_t i = 0; i < length; i += 97) EXPECT_FLOAT_EQ(twice[2 * (length + i)], twice[2 * i]);
}

TEST_F(OggVorbisTest, AStreamOfABadFileIsRefusedWithItsName) {
  const std::filesystem::path junk = Write("junk", {'n', 'o', 'p', 'e'});
  for (const std::filesystem::path& file : {junk, dir_ / "sounds" / "missing.ogg"}) {
    std::string error;
    EXPECT_FALSE(OggStream::Open(file, true, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
  // The headers with no sound after them: a looping stream ends instead of spinning.
  const std::vector<char> whole = Bytes(kSounds / "menu_move.ogg");
  const std::filesystem::path headers = Write("headers", HeaderPages(whole));
  std::string error;
  auto silent = OggStream::Open(headers, true, error);
  ASSERT_TRUE(silent) << error;
  std::vector<float> out(2 * 1000);
  // Looping back finds no sound either, so Read has to give up with 0 frames.
  EXPECT_EQ(silent->Read(out.data(), 1000), 0u);
  // Cut short, it loops what survived.
  const std::vector<char> crowd = Bytes(kSounds / "crowd_ko.ogg");
  const std::filesystem::path cut =
      Write("cut", std::vector<char>(crowd.begin(), crowd.begin() + crowd.size() / 2));
  auto stream = OggStream::Open(cut, true, error);
  ASSERT_TRUE(stream) << error;
  // Ten seconds at 44100 frames a second. Shipped sounds last under four, so half of one can fill
  // this only by looping several times.
  out.resize(2 * 441000);
  EXPECT_EQ(stream->Read(out.data(), 441000), 441000u);
  // A full count alone could be padding with silence; the peak shows that sound was delivered.
  EXPECT_GT(Peak(out), 0.1f);
}

}  // namespace
}  // namespace rb
