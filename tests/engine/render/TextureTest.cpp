/*
 * Checks the CPU side of a texture: row order, bounds, refusal of bad input, and the revision
 * counter that tells users of the texture about edits. Refusals are read from a captured log as
 * well as from the empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

#include "engine/render/Texture.h"

namespace rb {
namespace {

TEST(TextureTest, GenerateStoresRowsTopFirst) {
  auto t = Texture::Generate(3, 2, [](int x, int y) {
    return glm::u8vec4(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 100), 7, 255);
  });
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Height(), 2);
  // 3 × 2 pixels of 4 bytes each.
  EXPECT_EQ(t->Pixels().size(), 24u);
  EXPECT_EQ(t->Pixel(2, 1), glm::u8vec4(20, 100, 7, 255));
  EXPECT_EQ(t->Pixels()[4], 10);  // second pixel of the top row
  // Column 3 is one past the right edge: reading outside the image gives zero.
  EXPECT_EQ(t->Pixel(3, 0), glm::u8vec4(0));
}

TEST(TextureTest, BadSizesAndFilesAreLoggedAndRefused) {
  CaptureLogSink log;
  auto token = Log::Attach(log);
  // A 2×2 RGBA image needs 16 bytes, so this is one short.
  EXPECT_FALSE(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)));
  EXPECT_TRUE(log.Contains("15 bytes for a 2x2 RGBA image"));
  EXPECT_FALSE(Texture::Generate(0, 4, [](int, int) { return glm::u8vec4(0); }));
  EXPECT_TRUE(log.Contains("size 0x4 is outside"));
  EXPECT_FALSE(Texture::Load("/nonexistent/flag.png"));
  EXPECT_TRUE(log.Contains("cannot load '/nonexistent/flag.png'"));
  // A FIFO is refused at once instead of blocking the load until something writes to it.
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("rb-texture-fifo-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Texture::Load(fifo.string()));
  std::filesystem::remove(fifo);
  EXPECT_TRUE(log.Contains("it is not a regular file"));

  Texture t = *Texture::FromPixels(1, 1, {1, 2, 3, 4});
  const uint64_t revision = t.Revision();
  // A refused edit must leave both the pixels and the revision as they were.
  EXPECT_FALSE(t.SetPixels(1, 1, {}));
  EXPECT_EQ(t.Revision(), revision);
  EXPECT_EQ(t.Pixel(0, 0), glm::u8vec4(1, 2, 3, 4));
}

TEST(TextureTest, SamplerEditsCountAsEdits) {
  Texture t = *Texture::FromPixels(1, 1, {255, 255, 255, 255});
  const uint64_t revision = t.Revision();
  t.SetWrap(TextureWrap::Repeat);  // unchanged: no edit
  EXPECT_EQ(t.Revision(), revision);
  t.SetWrap(TextureWrap::Clamp);
  t.SetFilter(TextureFilter::Nearest);
  // Each setter that changes a value adds one, hence two.
  EXPECT_EQ(t.Revision(), revision + 2);
}

}  // namespace
}  // namespace rb
