/*
 * Checks how UiQuad::Filled() cuts a quad's rectangle and its uv rectangle down to the filled
 * part. One table drives the test: each row sets method, origin and amount on the same base quad
 * and compares both returned rectangles with the expected ones.
 */
#include <gtest/gtest.h>

#include "engine/render/UiQuad.h"

namespace rb {
namespace {

// Rectangle y grows downwards while v grows upwards, so a vertical Start fill keeps the bottom: at
// 0.5, y runs from 100 to 150 and v from 0.4 to 0.6. Amounts are clamped to 0..1, so -1 leaves a
// rectangle of zero height on the bottom edge, y = 150. Method None ignores the amount.
TEST(UiQuadTest, FillKeepsThePartNearItsOriginWithMatchingUvs) {
  struct Case {
    const char* name;
    UiFillMethod method;
    UiFillOrigin origin;
    float amount;
    UiRect rect;
    glm::vec4 uv;
  };
  // Rect (100, 50) 200×100; uv rect (0.2, 0.4)–(0.6, 0.8).
  const Case cases[] = {
      {"none",
       UiFillMethod::None,
       UiFillOrigin::Start,
       0.3f,
       {100, 50, 200, 100},
       {0.2f, 0.4f, 0.6f, 0.8f}},
      {"left half",
       UiFillMethod::Horizontal,
       UiFillOrigin::Start,
       0.5f,
       {100, 50, 100, 100},
       {0.2f, 0.4f, 0.4f, 0.8f}},
      {"right quarter",
       UiFillMethod::Horizontal,
       UiFillOrigin::End,
       0.25f,
       {250, 50, 50, 100},
       {0.5f, 0.4f, 0.6f, 0.8f}},
      {"bottom half",
       UiFillMethod::Vertical,
       UiFillOrigin::Start,
       0.5f,
       {100, 100, 200, 50},
       {0.2f, 0.4f, 0.6f, 0.6f}},
      {"top quarter",
       UiFillMethod::Vertical,
       UiFillOrigin::End,
       0.25f,
       {100, 50, 200, 25},
       {0.2f, 0.7f, 0.6f, 0.8f}},
      {"amount above 1",
       UiFillMethod::Horizontal,
       UiFillOrigin::Start,
       3.0f,
       {100, 50, 200, 100},
       {0.2f, 0.4f, 0.6f, 0.8f}},
      {"amount below 0",
       UiFillMethod::Vertical,
       UiFillOrigin::Start,
       -1.0f,
       {100, 150, 200, 0},
       {0.2f, 0.4f, 0.6f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiQuad q;
    q.rect = {100, 50, 200, 100};
    q.uvRect = {0.2f, 0.4f, 0.6f, 0.8f};
    q.fillMethod = c.method;
    q.fillOrigin = c.origin;
    q.fillAmount = c.amount;
    const auto [rect, uv] = q.Filled();
    EXPECT_FLOAT_EQ(rect.x, c.rect.x);
    EXPECT_FLOAT_EQ(rect.y, c.rect.y);
    EXPECT_FLOAT_EQ(rect.width, c.rect.width);
    EXPECT_FLOAT_EQ(rect.height, c.rect.height);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(uv[i], c.uv[i], 1e-6f) << i;
  }
}

}  // namespace
}  // namespace rb
