/*
 * Runs a coin offer against the shared rewarded-ad controller: once with an ad watched to the end,
 * once in a scene that has no controller.
 */
#include <gtest/gtest.h>

#include "game/ads/RewardedAdController.h"
#include "game/ads/RewardedCoinsOffer.h"
#include "game/core/CurrencyManager.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

class RewardedCoinsOfferTest : public test::AdsGameFixture {};

TEST_F(RewardedCoinsOfferTest, ReplacesAnEarlierPayoutAndPaysItsCoinsWhenTheRewardIsEarned) {
  // Set before the scene loads, so that no app-open ad holds the screen when the rewarded ad is
  // due.
  sdk().SetFill(AdFormat::AppOpen, false);
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "showTestAds": true}]},
    {"id": 2, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 3, "name": "Rewarded", "components": [{"type": "RewardedAdController"}]},
    {"id": 4, "name": "Offer", "components": [{"type": "RewardedCoinsOffer", "coins": 40}]}]})"));
  RunFor(1.0);
  int earlierOffer = 0;
  RewardedAdController::_instance->OnReward.AddListener([&] { ++earlierOffer; });
  Find("Offer")->GetComponent<RewardedCoinsOffer>()->ShowRewardedAd();
  // One listener, not two: the offer clears OnReward before it adds its own payout.
  EXPECT_EQ(RewardedAdController::_instance->OnReward.listenerCount(), 1u);
  // The 5 s countdown starts shortly after the show, so 5.0 s falls just short of the reward and
  // the further 0.5 s passes it.
  RunFor(5.0);
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 100) << "nothing before the reward";
  RunFor(0.5);
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 140);
  EXPECT_EQ(earlierOffer, 0) << "the earlier offer's payout was replaced";
}

TEST_F(RewardedCoinsOfferTest, WithoutAControllerLogsAndOffersNothing) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Offer", "components": [{"type": "RewardedCoinsOffer"}]}]})"));
  Find("Offer")->GetComponent<RewardedCoinsOffer>()->ShowRewardedAd();
  EXPECT_TRUE(
      log_.Contains("RewardedCoinsOffer: no rewarded-ad controller is live; no ad offered."));
  // Gives an ad time to open, so that finding none means something.
  RunFor(0.5);
  EXPECT_FALSE(sdk().PresentedAd());
}

}  // namespace
}  // namespace rb
