#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"

#include "game/ads/RewardedAdController.h"
#include "game/career/RewardAdPanels.h"
#include "game/career/SpinWheel.h"
#include "game/core/CurrencyManager.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

// The ads manager, the wallet, the rewarded-ad controller, the wheel (one prize of 10 coins) and
// the reward panels with their "Reward" panel.
constexpr const char* kRewardAdPanelsScene = R"({"objects": [
  {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "showTestAds": true}]},
  {"id": 2, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 3, "name": "Rewarded", "components": [{"type": "RewardedAdController"}]},
  {"id": 4, "name": "Wheel", "components": [{"type": "SpinWheel",
    "prize": [{"_name": "Coins", "value": 10}], "animationCurves": ["Linear"]}]},
  {"id": 5, "name": "Panels", "components": [{"type": "RewardAdPanels", "Reward": 6, "Wheel": 4}]},
  {"id": 6, "name": "Reward", "active": false}]})";

class RewardAdPanelsTest : public test::AdsGameFixture {
 protected:
  RewardAdPanels& Load() {
    sdk().SetFill(AdFormat::AppOpen, false);
    EXPECT_TRUE(LoadSceneText(kRewardAdPanelsScene));
    RunFor(1.0);  // the SDK is ready and a rewarded ad has loaded
    return *Find("Panels")->GetComponent<RewardAdPanels>();
  }
  // Runs past a rewarded ad's 5 s countdown and the close that pays it.
  void WatchAd() { RunFor(5.5); }
  int Coins() { return CurrencyManager::instance->GetCoins(); }
  SpinWheel& Wheel() { return *Find("Wheel")->GetComponent<SpinWheel>(); }
};

TEST_F(RewardAdPanelsTest, TheThousandCoinsAdPaysOnceAndALeftListenerPaysNothingMore) {
  RewardAdPanels& panels = Load();
  panels._ADThousandCoins();
  WatchAd();
  EXPECT_EQ(Coins(), 1100);
  EXPECT_TRUE(Find("Reward")->activeSelf());
  RunFor(2.0);
  EXPECT_FALSE(Find("Reward")->activeSelf());
  // An ad shown by other means while the listener is still attached pays nothing.
  ASSERT_EQ(RewardedAdController::_instance->OnReward.listenerCount(), 1u);
  RewardedAdController::_instance->ShowAd();
  WatchAd();
  EXPECT_EQ(Coins(), 1100);
  EXPECT_EQ(log_.Count("Rewarded ad granted a reward"), 2);
}

TEST_F(RewardAdPanelsTest, EachAdPaysTheOfferThatAskedForItOnly) {
  RewardAdPanels& panels = Load();
  panels._ADThousandCoins();
  WatchAd();
  ASSERT_EQ(Coins(), 1100);
  RunFor(0.6);  // the next ad loads
  panels._ADUnlockFreSpin();
  WatchAd();
  EXPECT_TRUE(Wheel().spinning);
  EXPECT_EQ(Coins(), 1100) << "the coins offer's payout is gone";
}

TEST_F(RewardAdPanelsTest, TheFreeSpinAdTurnsTheWheelOnceOrKeepsTheSpinWhenItIsBusy) {
  RewardAdPanels& panels = Load();
  panels._ADUnlockFreSpin();
  WatchAd();
  EXPECT_TRUE(Wheel().spinning);
  EXPECT_EQ(Coins(), 100) << "a free turn costs nothing";
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin", 0), 0) << "one ad, one turn";
  EXPECT_TRUE(Find("Reward")->activeSelf());
  // Earned while the wheel cannot turn (off screen, or still turning): the spin waits on the
  // free-spin button.
  RunFor(12.0);
  ASSERT_FALSE(Wheel().spinning);
  Find("Wheel")->SetActive(false);
  panels._ADUnlockFreSpin();
  WatchAd();
  EXPECT_FALSE(Wheel().spinning);
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin", 0), 1);
}

TEST_F(RewardAdPanelsTest, ASkippedAdPaysNothing) {
  RewardAdPanels& panels = Load();
  sdk().SetRewardedWatch(false);
  panels._ADThousandCoins();
  WatchAd();
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(Find("Reward")->activeSelf());
}

TEST_F(RewardAdPanelsTest, ChosenRewardsOutsideZeroToTwoPayNothing) {
  RewardAdPanels& panels = Load();
  panels.Rewards(7);
  panels.CheckAndGiveReward();
  RunFor(0.1);
  EXPECT_EQ(Coins(), 100);
  panels.Rewards(0);
  panels.CheckAndGiveReward();
  EXPECT_EQ(Coins(), 1100);
}

}  // namespace
}  // namespace rb
