/*
 * Starts the app headless on the main scene with a data folder of its own, steps one frame, and
 * measures the result screen's rectangles in canvas space. Sibling elements are compared pair by
 * pair, then the coin's place is checked against the payout text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "app/Application.h"

namespace rb {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 with width
// 10 against x 10 gives 10 < 10, false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The shipped versus result screen: none of its elements covers another (the payout stood half
// behind "Fight again"), and the payout has its coin beside it, on its row.
TEST(VersusResultLayoutTest, ThePayoutStandsClearOfTheButtonsWithItsCoin) {
  CommandLine cl;
  cl.headless = true;
  cl.scene = "main";
  cl.dataDir =
      std::filesystem::temp_directory_path() / ("rb-result-layout-" + std::to_string(::getpid()));
  std::filesystem::remove_all(*cl.dataDir);
  Application app(cl);
  ASSERT_TRUE(app.Start());
  app.StepFrame();
  World& world = app.engine().world();
  GameObject* screen = world.FindByPath("Canvas/ResultScreen");
  ASSERT_NE(screen, nullptr);
  std::vector<const GameObject*> elements;
  // Only direct children are gathered, so a label nested in a button is not reported for covering
  // it.
  for (const Transform* child : screen->transform().children()) {
    if (child->gameObject().GetComponent<RectTransform>()) elements.push_back(&child->gameObject());
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    for (size_t j = i + 1; j < elements.size(); ++j) {
      EXPECT_FALSE(Overlap(elements[i]->GetComponent<RectTransform>()->CanvasRect(),
                           elements[j]->GetComponent<RectTransform>()->CanvasRect()))
          << elements[i]->name() << " and " << elements[j]->name();
    }
  }
  GameObject* coin = world.FindByPath("Canvas/ResultScreen/CoinIcon");
  GameObject* reward = world.FindByPath("Canvas/ResultScreen/RewardText");
  ASSERT_NE(coin, nullptr) << "the payout has no coin icon";
  ASSERT_NE(reward, nullptr);
  ASSERT_NE(coin->GetComponent<Image>(), nullptr);
  EXPECT_EQ(coin->GetComponent<Image>()->sprite, "coin");
  const Rect c = coin->GetComponent<RectTransform>()->CanvasRect();
  const Rect r = reward->GetComponent<RectTransform>()->CanvasRect();
  EXPECT_LE(c.x + c.width, r.x) << "the coin stands left of the amount";
  EXPECT_GT(r.x - (c.x + c.width), 0.0f);
  // A coin at x 100, 40 wide, passes with the text at 150 (gap 10) but fails at 140 or 170.
  EXPECT_LT(r.x - (c.x + c.width), 30.0f) << "and beside it";
  // Centres are compared because the heights may differ.
  EXPECT_NEAR(c.y + c.height / 2, r.y + r.height / 2, 1.0f) << "on the same row";
  // Shutting down writes settings into the data folder, so removal comes after it.
  app.Shutdown();
  std::filesystem::remove_all(*cl.dataDir);
}

}  // namespace
}  // namespace rb
