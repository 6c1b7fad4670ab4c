/*
 * Checks how Viewport::Fit places a centred 16:9 area in a drawable, and how ToReference turns
 * drawable pixels into the 1280×720 reference space.
 */
#include <gtest/gtest.h>

#include "engine/render/Viewport.h"

namespace rb {
namespace {

TEST(ViewportTest, FitsTheLargestCentred16By9Rectangle) {
  struct Case {
    const char* name;
    int w, h;
    Viewport expected;
  };
  // For 1024×768 the width is the limit: the height is 1024 × 9 / 16 = 576 and y is (768 - 576) /
  // 2 = 96. At 1281 the one spare pixel halves to x = 0.
  const Case cases[] = {
      {"16:9", 1280, 720, {0, 0, 1280, 720}},
      {"16:9 large", 1920, 1080, {0, 0, 1920, 1080}},
      {"4:3 letterbox", 1024, 768, {0, 96, 1024, 576}},
      {"21:9 pillarbox", 2560, 1080, {320, 0, 1920, 1080}},
      {"1:1 letterbox", 800, 800, {0, 175, 800, 450}},
      {"odd remainder", 1281, 720, {0, 0, 1280, 720}},
      {"empty", 0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
  }
}

TEST(ViewportTest, MapsDrawablePixelsToReferencePixels) {
  const Viewport v = Viewport::Fit(1024, 768);  // 1024×576 at y = 96
  EXPECT_FLOAT_EQ(v.Scale(), 0.8f);
  EXPECT_EQ(v.ToReference({0, 96}), glm::vec2(0, 0));
  EXPECT_EQ(v.ToReference({1024, 672}), glm::vec2(1280, 720));
  EXPECT_EQ(v.ToReference({512, 384}), glm::vec2(640, 360));
  // Points on a bar are not clamped: (10 - 96) / 0.8 = -107.5.
  EXPECT_LT(v.ToReference({10, 10}).y, 0.0f);  // on the top bar
  EXPECT_EQ(Viewport{}.ToReference({5, 5}), glm::vec2(0, 0));
}

}  // namespace
}  // namespace rb
