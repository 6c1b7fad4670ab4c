/*
 * Checks the random ages, heights and weights that LoadingScreenStats writes on the loading
 * screen. The component draws from the shared Random, so a test seeds it, lets the screen draw,
 * and repeats the draws on a RandomGenerator of its own with the same seed. The comparison holds
 * only while both make the same draws in the same order, six for each showing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include "engine/ui/Text.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The scenes here have no canvas; the labels hang directly below an object called Loading, which
// TextAt relies on.
class LoadingScreenStatsTest : public test::GameFixture {
 protected:
  std::string TextAt(const std::string& name) {
    return Find("Loading/" + name)->GetComponent<Text>()->text();
  }
};

TEST_F(LoadingScreenStatsTest, DrawsAgesHeightsAndWeightsInOrderFromTheSharedGenerator) {
  const std::uint32_t seed = 4242;
  // The seed is set before the load, so no draw of the component can come before it.
  Random::InitState(seed);
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Loading", "components": [{"type": "LoadingScreenStats",
      "agetext1": 2, "agetext2": 3, "heighttext1": 4, "heighttext2": 5,
      "weightText1": 6, "weightText2": 7}]},
    {"id": 2, "name": "Age1", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 3, "name": "Age2", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 4, "name": "Height1", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 5, "name": "Height2", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 6, "name": "Weight1", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 7, "name": "Weight2", "parent": 1, "components": [{"type": "Text"}]}]})"));
  Frames(1);
  // The same draws from a generator seeded alike.
  RandomGenerator same(seed);
  // The order is both ages, both heights, then both weights. Variables in one declaration are
  // initialised from left to right, so two draws on a line keep their order.
  const int age1 = same.Range(21, 39), age2 = same.Range(21, 39);
  const int height1 = same.Range(55, 63), height2 = same.Range(55, 63);
  const int weight1 = same.Range(180, 350), weight2 = same.Range(180, 350);
  // A height is a two-digit number with feet in the tens and inches in the units: 58 reads 5'8"
  // and 62 reads 6'2". It is not a count of inches.
  auto feet = [](int h) { return std::to_string(h / 10) + "'" + std::to_string(h % 10) + "\""; };
  EXPECT_EQ(TextAt("Age1"), std::to_string(age1));
  EXPECT_EQ(TextAt("Age2"), std::to_string(age2));
  EXPECT_EQ(TextAt("Height1"), feet(height1));
  EXPECT_EQ(TextAt("Height2"), feet(height2));
  EXPECT_EQ(TextAt("Weight1"), std::to_string(weight1));
  EXPECT_EQ(TextAt("Weight2"), std::to_string(weight2));
}

// The loading screen is kept between battles: every showing draws a new tale of the tape.
TEST_F(LoadingScreenStatsTest, EveryShowingDrawsAgain) {
  const std::uint32_t seed = 77;
  Random::InitState(seed);
  // Only the first and the last of the six draws have a label. The four between are still made, so
  // a missing label does not shift the sequence.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Loading", "components": [{"type": "LoadingScreenStats",
      "agetext1": 2, "weightText2": 3}]},
    {"id": 2, "name": "Age1", "parent": 1, "components": [{"type": "Text"}]},
    {"id": 3, "name": "Weight2", "parent": 1, "components": [{"type": "Text"}]}]})"));
  Frames(1);
  // This generator runs through all three showings without a new seed, so one draw too many or too
  // few in a showing would upset those after it.
  RandomGenerator same(seed);
  for (int showing = 0; showing < 3; ++showing) {
    SCOPED_TRACE(showing);
    const int age1 = same.Range(21, 39);
    same.Range(21, 39);  // the draws between, in their order: age 2, both heights, weight 1
    same.Range(55, 63);
    same.Range(55, 63);
    same.Range(180, 350);
    const int weight2 = same.Range(180, 350);
    EXPECT_EQ(TextAt("Age1"), std::to_string(age1));
    EXPECT_EQ(TextAt("Weight2"), std::to_string(weight2));
    // Hiding and showing the object again starts the next draw, with a frame after each step.
    Find("Loading")->SetActive(false);
    Frames(1);
    Find("Loading")->SetActive(true);
    Frames(1);
  }
}

TEST_F(LoadingScreenStatsTest, HeightsReadAsFeetAndInchesWithinTheirRange) {
  // Many loading screens in a row: every height is 5'5" .. 6'2" written as F'I".
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Loading", "components": [{"type": "LoadingScreenStats", "heighttext1": 2}]},
      {"id": 2, "name": "Height1", "parent": 1, "components": [{"type": "Text"}]}]})"));
    Frames(1);
    const std::string h = TextAt("Height1");
    // The length is asserted first because the characters are read by position below.
    ASSERT_EQ(h.size(), 4u) << h;
    // Reads the text back into the two-digit form: 6'2" gives 6 * 10 + 2 = 62, the highest value
    // allowed, as the upper bound of 63 is left out.
    const int inches = (h[0] - '0') * 10 + (h[2] - '0');
    EXPECT_EQ(h[1], '\'');
    EXPECT_EQ(h[3], '"');
    EXPECT_GE(inches, 55) << h;
    EXPECT_LE(inches, 62) << h;
  }
}

}  // namespace
}  // namespace rb
