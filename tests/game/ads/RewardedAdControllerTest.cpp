#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedAdController.h"
#include "game/core/CurrencyManager.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

// The ads manager (test ads, no app-open ad in the way), a wallet, and a controller whose scene
// listener of OnReward adds 5 coins.
constexpr const char* kRewardedAdControllerScene = R"({"objects": [
  {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "showTestAds": true}]},
  {"id": 2, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 3, "name": "Rewarded", "components": [{"type": "RewardedAdController",
    "AdSkippedPanel": 4, "AdNotAvailablePanel": 5,
    "OnReward": [{"target": 2, "component": "CurrencyManager", "method": "AddCoins", "arg": 5}]}]},
  {"id": 4, "name": "Skipped", "active": false},
  {"id": 5, "name": "NotAvailable", "active": false}
]})";

class RewardedAdControllerTest : public test::AdsGameFixture {
 protected:
  /// Loads the scene and lets the first rewarded ad load.
  RewardedAdController& Start() {
    sdk().SetFill(AdFormat::AppOpen, false);
    EXPECT_TRUE(LoadSceneText(kRewardedAdControllerScene));
    RunFor(1.0);
    RewardedAdController& controller = *RewardedAdController::_instance;
    EXPECT_TRUE(controller._rewardedAd);
    return controller;
  }
  /// Offers an ad the way the reward panels do: one code listener counting payouts, then ShowAd.
  void Offer(RewardedAdController& controller) {
    controller.OnReward.RemoveAllListeners();
    controller.OnReward.AddListener([this] { ++payouts; });
    controller.ShowAd();
  }
  bool Active(const char* path) { return Find(path)->activeSelf(); }
  int Coins() { return CurrencyManager::instance->GetCoins(); }

  int payouts = 0;
};

TEST_F(RewardedAdControllerTest, AdWatchedToTheEndRaisesOnRewardOncePerShowAndNoSkippedPanel) {
  RewardedAdController& controller = Start();
  Offer(controller);
  EXPECT_TRUE(log_.Contains("Showing rewarded ad."));
  RunFor(5.0);
  EXPECT_EQ(payouts, 0) << "the countdown is not over";
  RunFor(0.3);
  EXPECT_EQ(payouts, 1);
  EXPECT_EQ(Coins(), 105) << "the scene's listener ran too";
  EXPECT_TRUE(controller.userEarned);
  EXPECT_TRUE(log_.Contains("Rewarded ad granted a reward: 10 coins"));
  RunFor(1.5);
  EXPECT_FALSE(Active("Skipped"));
  EXPECT_EQ(payouts, 1);

  // The next ad was loaded after the close; a second offer replaces the code listener.
  ASSERT_TRUE(controller._rewardedAd && controller._rewardedAd->CanShow());
  Offer(controller);
  RunFor(5.5);
  EXPECT_EQ(payouts, 2);
  EXPECT_EQ(controller.OnReward.listenerCount(), 1u);
  EXPECT_EQ(Coins(), 110);
}

struct LeftEarly {
  const char* name;
  bool paidOnImpression;
  bool panelShown;
};

class RewardedLeftEarly : public RewardedAdControllerTest,
                          public ::testing::WithParamInterface<LeftEarly> {};

TEST_P(RewardedLeftEarly, SkippedPanelFollowsOneSecondAfterTheCloseUnlessThePaidEventCame) {
  AdsProfile profile;
  profile.rewardedWatch = false;
  profile.paidOnImpression = GetParam().paidOnImpression;
  UseProfile(profile);
  RewardedAdController& controller = Start();
  const int loads = log_.Count("Loading rewarded ad.");
  Offer(controller);
  RunFor(2.7);  // opened at 0.1 s; the simulated player leaves at half the 5 s countdown
  ASSERT_TRUE(log_.Contains("Rewarded ad full screen content closed."));
  EXPECT_EQ(log_.Count("Loading rewarded ad."), loads + 1) << "the close starts the next load";
  RunFor(0.8);
  EXPECT_FALSE(Active("Skipped")) << "not before 1 s after the close";
  RunFor(0.4);
  EXPECT_EQ(Active("Skipped"), GetParam().panelShown);
  EXPECT_EQ(payouts, 0);
  EXPECT_EQ(Coins(), 100);
}

INSTANTIATE_TEST_SUITE_P(Paid, RewardedLeftEarly,
                         ::testing::Values(LeftEarly{"NotPaid", false, true},
                                           LeftEarly{"PaidOnImpression", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedAdControllerTest, AdLeftEarlyAfterAWatchedOneShowsTheSkippedPanel) {
  AdsProfile profile;
  profile.paidOnImpression = false;  // a paid event would count as earned
  UseProfile(profile);
  RewardedAdController& controller = Start();
  Offer(controller);
  RunFor(6.8);  // watched to the end, closed, and checked 1 s after the close
  ASSERT_EQ(payouts, 1);
  ASSERT_FALSE(Active("Skipped"));
  ASSERT_TRUE(controller._rewardedAd && controller._rewardedAd->CanShow());

  sdk().SetRewardedWatch(false);
  Offer(controller);
  RunFor(2.7);
  ASSERT_EQ(log_.Count("Rewarded ad full screen content closed."), 2);
  RunFor(1.2);
  EXPECT_TRUE(Active("Skipped")) << "the earlier reward does not count for this ad";
  EXPECT_EQ(payouts, 1);
}

// In the window the ad stays up after its countdown until the player closes it ("close the ad
// to collect it"): the reward is paid at the close.
TEST_F(RewardedAdControllerTest, RewardEarnedIsPaidWhenThePlayerClosesTheAd) {
  sdk().SetAutoClose(false);
  RewardedAdController& controller = Start();
  Offer(controller);
  RunFor(6.0);
  ASSERT_TRUE(sdk().PresentedAd()) << "the ad waits for the player";
  EXPECT_TRUE(controller.userEarned);
  EXPECT_EQ(payouts, 0) << "not while the ad is on screen";
  EXPECT_EQ(Coins(), 100);
  ASSERT_TRUE(sdk().ClosePresentedAd());
  RunFor(0.2);
  EXPECT_EQ(payouts, 1);
  EXPECT_EQ(Coins(), 105);
  EXPECT_TRUE(log_.Contains("Rewarded ad granted a reward: 10 coins"));
  RunFor(1.5);
  EXPECT_FALSE(Active("Skipped"));
}

// The player leaves an ad early and starts the next one before the skip check of the first
// is due: the first ad's check is dropped, the second ad's result alone counts.
TEST_F(RewardedAdControllerTest, ANewShowDropsThePendingSkipCheckOfTheLastAd) {
  AdsProfile profile;
  profile.rewardedWatch = false;
  profile.paidOnImpression = false;
  UseProfile(profile);
  RewardedAdController& controller = Start();
  Offer(controller);
  RunFor(2.7);
  ASSERT_EQ(log_.Count("Rewarded ad full screen content closed."), 1);
  RunFor(0.6);  // the next ad has loaded; the skip check is 0.4 s away
  ASSERT_TRUE(controller._rewardedAd && controller._rewardedAd->CanShow());
  sdk().SetRewardedWatch(true);
  Offer(controller);
  RunFor(1.0);
  EXPECT_FALSE(Active("Skipped")) << "the first ad's check was dropped";
  RunFor(6.0);  // the second ad watched to the end, closed and checked
  EXPECT_EQ(payouts, 1);
  EXPECT_FALSE(Active("Skipped"));
}

TEST_F(RewardedAdControllerTest, ShowAdWithNothingLoadedShowsTheNotAvailablePanelAndLoads) {
  sdk().SetFill(AdFormat::Rewarded, false);
  sdk().SetFill(AdFormat::AppOpen, false);
  ASSERT_TRUE(LoadSceneText(kRewardedAdControllerScene));
  RunFor(1.0);
  RewardedAdController& controller = *RewardedAdController::_instance;
  ASSERT_FALSE(controller._rewardedAd);
  EXPECT_TRUE(log_.Contains("Rewarded ad failed to load an ad with error : no-fill: "));
  const int loads = log_.Count("Loading rewarded ad.");
  sdk().SetFill(AdFormat::Rewarded, true);
  Offer(controller);
  EXPECT_TRUE(Active("NotAvailable")) << "at once";
  EXPECT_TRUE(log_.Contains("Rewarded ad is not ready yet."));
  EXPECT_EQ(log_.Count("Loading rewarded ad."), loads + 1);
  RunFor(0.6);
  EXPECT_TRUE(controller._rewardedAd);
  EXPECT_FALSE(sdk().PresentedAd());
  EXPECT_EQ(payouts, 0);
}

TEST_F(RewardedAdControllerTest, FailureToOpenRaisesOnAdFailedNotOnRewardAndReloads) {
  sdk().SetShowFails(AdFormat::Rewarded, true);
  RewardedAdController& controller = Start();
  int failures = 0;
  controller.OnAdFailed.AddListener([&] { ++failures; });
  const int loads = log_.Count("Loading rewarded ad.");
  Offer(controller);
  RunFor(0.2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(payouts, 0);
  EXPECT_TRUE(
      log_.Contains("Rewarded ad failed to open full screen content with error : show-failed: "));
  EXPECT_EQ(log_.Count("Loading rewarded ad."), loads + 1);
  RunFor(1.5);
  EXPECT_FALSE(Active("Skipped") || Active("NotAvailable"));
}

TEST_F(RewardedAdControllerTest, FirstLiveControllerIsTheInstanceUntilItsSceneIsGone) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "RewardedAdController",
      "shouldWaitBeforeLoading": true}]},
    {"id": 2, "name": "B", "components": [{"type": "RewardedAdController",
      "shouldWaitBeforeLoading": true}]}]})",
                            "one"));
  Frames(1);
  ASSERT_TRUE(RewardedAdController::_instance);
  EXPECT_EQ(&RewardedAdController::_instance->gameObject(), Find("A"));
  EXPECT_TRUE(Find("B")->GetComponent<RewardedAdController>()) << "the second stays in the scene";
  EXPECT_FALSE(log_.Contains("Loading rewarded ad.")) << "told to wait for the ads manager";

  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "C", "components": [
    {"type": "RewardedAdController", "shouldWaitBeforeLoading": true}]}]})",
                            "two"));
  Frames(1);
  ASSERT_TRUE(RewardedAdController::_instance);
  EXPECT_EQ(&RewardedAdController::_instance->gameObject(), Find("C"));
}

}  // namespace
}  // namespace rb
