/*
 * Checks the prize wheel from the draw to the payout: how priorities weight the draw, where and
 * when the wheel stops, what a turn costs and where the prize is stored. LoadWheel builds a wheel
 * from a list of priorities; the last test writes its own scene because it needs prizes paid into
 * other keys. Spin(1) is a paid turn and Spin(0) a free one, and the prize reaches PlayerPrefs
 * when the turn ends, either by running its time or because its panel is closed. Tests that depend
 * on random draws fix the seed or accept the whole range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "game/career/SpinWheel.h"
#include "game/core/CurrencyManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class SpinWheelTest : public test::GameFixture {
 protected:
  // A wallet, and a wheel (in a panel) with one prize per entry of `priorities`: prize i pays
  // 10 × (i + 1) coins; "Prize" is the panel announcing the prize, "NoCoins" the refusal.
  SpinWheel& LoadWheel(const std::vector<int>& priorities) {
    std::string prizes;
    for (size_t i = 0; i < priorities.size(); ++i) {
      // Doubled braces are fmt's escape for literal ones, which the JSON here and in the scene
      // below needs. The separator is left out before the first entry, so {0, 100} gives two
      // prizes worth 10 and 20.
      prizes += fmt::format(R"({}{{"_name": "Coins", "value": {}, "priority": {}}})", i ? ", " : "",
                            10 * (i + 1), priorities[i]);
    }
    EXPECT_TRUE(LoadSceneText(fmt::format(R"({{"objects": [
      {{"id": 1, "name": "Wallet", "components": [{{"type": "CurrencyManager"}}]}},
      {{"id": 2, "name": "Panel"}},
      {{"id": 3, "name": "Wheel", "parent": 2, "components": [{{"type": "SpinWheel",
        "prize": [{}], "animationCurves": ["EaseOutCubic", "EaseOutSine", "EaseInOutCubic"],
        "rewardPanel": 4, "noCoinsPanel": 5}}]}},
      {{"id": 4, "name": "Prize", "active": false}},
      {{"id": 5, "name": "NoCoins", "active": false}}]}})",
                                          prizes)));
    Frames(1);
    return *Find("Panel/Wheel")->GetComponent<SpinWheel>();
  }
  // fmod keeps the sign of its first argument, so a wheel turned the negative way needs the extra
  // 360: -90 becomes 270.
  static float ZAngle(const SpinWheel& wheel) {
    const float z = std::fmod(wheel.transform().localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
  }
};

TEST_F(SpinWheelTest, DrawsEachPrizeByItsShareOfThePrioritiesAndNeverOneOfPriorityZero) {
  // The priorities add up to 1000 and the list holds one entry per point, so a priority of 300
  // means 300 entries in 1000, or 30% of the draws.
  const std::vector<int> priorities = {300, 100, 0, 200, 400};
  SpinWheel& wheel = LoadWheel(priorities);
  ASSERT_EQ(wheel._probabilityList.size(), 1000u);
  // A fixed seed makes the shares repeatable. At 10000 draws the standard deviation of a 40% share
  // is about 0.005, so the tolerance of 0.02 leaves ample room.
  Random::InitState(20270104);
  std::vector<int> drawn(priorities.size(), 0);
  const int draws = 10000;
  for (int n = 0; n < draws; ++n) ++drawn[wheel.Draw()];
  for (size_t i = 0; i < priorities.size(); ++i) {
    const double share = static_cast<double>(drawn[i]) / draws;
    EXPECT_NEAR(share, priorities[i] / 1000.0, 0.02) << "prize " << i;
  }
  EXPECT_EQ(drawn[2], 0) << "a prize of priority 0 is never drawn";
  EXPECT_TRUE(log_.Contains("Number: 4"));
}

TEST_F(SpinWheelTest, SevenPrizesStopAtMultiplesOf51DegreesAfterThreeToEightTurns) {
  SpinWheel& wheel = LoadWheel({100, 100, 100, 100, 100, 100, 100});
  // 360 / 7 is about 51.43, but the wheel uses whole degrees. Prize 6 therefore stops at 306, not
  // at 308.6.
  EXPECT_FLOAT_EQ(wheel.anglePerItem, 51.0f);
  Random::InitState(7);
  for (int spin = 0; spin < 6; ++spin) {
    wheel.Spin(0);
    ASSERT_TRUE(wheel.spinning);
    EXPECT_GE(wheel.randomTime, 3);
    EXPECT_LE(wheel.randomTime, 8);
    // Stops half a second short of the end, then runs 0.6 s to land 0.1 s after it. For randomTime
    // 3 the turn lasts 4.5 s and is checked at 4.0 s and 4.6 s.
    RunFor(wheel.randomTime * 1.5 - 0.5);
    EXPECT_TRUE(wheel.spinning) << "the turn lasts randomTime × 1.5 s";
    RunFor(0.6);
    ASSERT_FALSE(wheel.spinning);
    EXPECT_NEAR(ZAngle(wheel), std::fmod(51.0f * wheel.itemNumber, 360.0f), 0.01f)
        << "spin " << spin << ", prize " << wheel.itemNumber;
  }
  EXPECT_TRUE(log_.Contains("Animation Curve No. : "));
}

TEST_F(SpinWheelTest, APaidSpinTakes100CoinsAndIsRefusedWithoutThem) {
  SpinWheel& wheel = LoadWheel({100});
  CurrencyManager& wallet = *CurrencyManager::instance;
  // One coin short of the price; the second half of the test starts with exactly 100, which is
  // enough.
  PlayerPrefs::SetInt("Coins", 99);
  wheel.Spin(1);
  EXPECT_FALSE(wheel.spinning) << "no turn without 100 coins";
  EXPECT_EQ(wallet.GetCoins(), 99);
  EXPECT_TRUE(Find("NoCoins")->activeSelf());
  EXPECT_TRUE(log_.Contains("'dont have enough coins"));
  RunFor(2.1);
  EXPECT_FALSE(Find("NoCoins")->activeSelf());

  PlayerPrefs::SetInt("Coins", 100);
  wheel.Spin(1);
  EXPECT_TRUE(wheel.spinning);
  EXPECT_EQ(wallet.GetCoins(), 0);
  wheel.Spin(1);
  EXPECT_EQ(wallet.GetCoins(), 0) << "a request while turning is dropped, and costs nothing";
  // The longest turn is 8 × 1.5 = 12 s, so 12.1 s outlasts whichever one was drawn.
  RunFor(12.1);
  EXPECT_FALSE(wheel.spinning);
  EXPECT_EQ(wallet.GetCoins(), 10);
  EXPECT_TRUE(Find("Prize")->activeSelf());
  EXPECT_TRUE(log_.Contains("Prize Coins : 10"));
}

TEST_F(SpinWheelTest, APanelClosedMidTurnStopsTheWheelOnItsPrizeAndPaysIt) {
  // Priority 0 rules out the first prize, so the draw must give the second: 20 coins, at 360 / 2 =
  // 180 degrees.
  SpinWheel& wheel = LoadWheel({0, 100});
  wheel.Spin(1);
  RunFor(1.0);
  ASSERT_TRUE(wheel.spinning);
  // No frame runs before the checks below, so stopping, turning to the prize and paying must all
  // happen within this call.
  Find("Panel")->SetActive(false);
  EXPECT_FALSE(wheel.spinning);
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 20) << "100 - 100 + the prize's 20";
  EXPECT_NEAR(ZAngle(wheel), 180.0f, 0.01f);
  Find("Panel")->SetActive(true);
  // The wallet holds only 20 coins here, so this turn has to be a free one.
  wheel.Spin(0);
  EXPECT_TRUE(wheel.spinning) << "the wheel is free to turn again";
}

TEST_F(SpinWheelTest, APrizeOfAnotherKeyIsAddedOrSetThere) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 2, "name": "Add", "components": [{"type": "SpinWheel", "animationCurves": ["Linear"],
      "prize": [{"_name": "Xp", "value": 50, "prefsValue": "Xp"}], "_rewardTexts": [4]}]},
    {"id": 3, "name": "Set", "components": [{"type": "SpinWheel", "animationCurves": ["Linear"],
      "prize": [{"_name": "Gold frame", "value": 7, "addValue": false, "prefsValue": "frame"}]}]},
    {"id": 4, "name": "Label", "components": [{"type": "Text"}]}]})"));
  Frames(1);
  PlayerPrefs::SetInt("Xp", 30);
  PlayerPrefs::SetInt("frame", 3);
  // Both wheels turn at once and each pays its own key: Xp is added to, 30 + 50 = 80, while frame
  // has addValue off and is overwritten, 3 becoming 7. The coins stay at 100.
  Find("Add")->GetComponent<SpinWheel>()->Spin(0);
  Find("Set")->GetComponent<SpinWheel>()->Spin(0);
  RunFor(12.1);
  EXPECT_EQ(PlayerPrefs::GetInt("Xp"), 80);
  EXPECT_EQ(PlayerPrefs::GetInt("frame"), 7);
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 100);
  EXPECT_EQ(Find("Label")->GetComponent<Text>()->text(), "50 Xp");
  // The log names the key the prize went to, not its display name "Gold frame".
  EXPECT_TRUE(log_.Contains("Prize frame : 7"));
}

}  // namespace
}  // namespace rb
