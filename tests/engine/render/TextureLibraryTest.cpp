/*
 * Checks the generated checker and crowd textures pixel by pixel, the UV offsets of the crowd
 * frames, and lookup by name. The generated images come from static calls, while lookup goes
 * through the fixture's asset store and a PNG written into its content folder during the test.
 * Failed lookups hand back nothing and leave the reason in the error string.
 */
#include <gtest/gtest.h>

#include <set>
#include <stb_image_write.h>
#include <vector>

#include "engine/render/TextureLibrary.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

using TextureLibraryTest = test::EngineFixture;

TEST_F(TextureLibraryTest, CheckerAlternatesEveryEightPixels) {
  Texture checker = TextureLibrary::Checker();
  EXPECT_EQ(checker.Width(), 64);
  // (7, 7) is the last pixel of the first 8×8 square. (8, 0) starts the next square along, and (8,
  // 8) the diagonal one, where the colour returns.
  EXPECT_EQ(checker.Pixel(0, 0), checker.Pixel(7, 7));
  EXPECT_NE(checker.Pixel(0, 0), checker.Pixel(8, 0));
  EXPECT_EQ(checker.Pixel(0, 0), checker.Pixel(8, 8));
  // The stage floors tile it many times over: unfiltered, the far squares shimmer as the camera
  // moves, so it is filtered and mipmapped like every other texture.
  EXPECT_EQ(checker.Filter(), TextureFilter::Linear);
}

TEST_F(TextureLibraryTest, CrowdSheetHasEightDistinctFrames) {
  Texture crowd = TextureLibrary::Crowd();
  const int size = TextureLibrary::kCrowdFrameSize;
  ASSERT_EQ(crowd.Width(), size * TextureLibrary::kCrowdColumns);
  ASSERT_EQ(crowd.Height(), size * TextureLibrary::kCrowdRows);
  // Each pixel packed in one word (sets of byte vectors trip GCC 12's memcmp check in Release).
  std::set<std::vector<uint32_t>> frames;
  for (int row = 0; row < TextureLibrary::kCrowdRows; ++row) {
    for (int column = 0; column < TextureLibrary::kCrowdColumns; ++column) {
      std::vector<uint32_t> pixels;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          glm::u8vec4 p = crowd.Pixel(column * size + x, row * size + y);
          // Each byte is widened before its shift: left alone it would promote to signed int,
          // which an alpha of 255 shifted by 24 overflows.
          pixels.push_back(uint32_t{p.r} | uint32_t{p.g} << 8 | uint32_t{p.b} << 16 |
                           uint32_t{p.a} << 24);
        }
      }
      frames.insert(std::move(pixels));
    }
  }
  // Equal frames collapse into one set entry, so eight entries mean that no two frames match.
  EXPECT_EQ(frames.size(), 8u);
}

TEST_F(TextureLibraryTest, CrowdFrameOffsetsCountRowsFromTheTop) {
  // V grows upwards, so the top row of the 4×2 sheet starts at 0.5 and frame 4, the first of the
  // lower row, at 0. Frame 9 wraps round to 9 - 8 = 1.
  EXPECT_EQ(TextureLibrary::CrowdFrameOffset(0), Vector2(0.0f, 0.5f));
  EXPECT_EQ(TextureLibrary::CrowdFrameOffset(3), Vector2(0.75f, 0.5f));
  EXPECT_EQ(TextureLibrary::CrowdFrameOffset(4), Vector2(0.0f, 0.0f));
  EXPECT_EQ(TextureLibrary::CrowdFrameOffset(9), TextureLibrary::CrowdFrameOffset(1));
}

TEST_F(TextureLibraryTest, NamesResolveToGeneratedTexturesOrContentPngs) {
  std::string error;
  auto checker = TextureLibrary::Get(engine_->assets(), "checker", error);
  ASSERT_TRUE(checker);
  EXPECT_EQ(checker, TextureLibrary::Get(engine_->assets(), "checker", error));

  std::filesystem::create_directories(contentDir_ / "textures");
  const uint8_t red[2 * 3 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                  255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  // The last argument is the row stride in bytes: 2 pixels of 4 bytes.
  ASSERT_TRUE(stbi_write_png((contentDir_ / "textures" / "red.png").c_str(), 2, 3, 4, red, 8));
  auto loaded = TextureLibrary::Get(engine_->assets(), "red", error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Height(), 3);
  EXPECT_EQ(loaded->Pixel(1, 2), glm::u8vec4(255, 0, 0, 255));

  EXPECT_FALSE(TextureLibrary::Get(engine_->assets(), "missing", error));
  EXPECT_NE(error.find("no texture 'missing'"), std::string::npos);
  EXPECT_FALSE(TextureLibrary::Get(engine_->assets(), "../secret", error));
  EXPECT_NE(error.find("bad texture name"), std::string::npos);
}

}  // namespace
}  // namespace rb
