/*
 * Checks how an ads dialog shares the screen with other dialogs and with full-screen ads. Each
 * test starts from one scene whose two dialogs are inactive, opens a dialog by activating its
 * object, and then reads which dialogs are active and what the SDK presents. Setup runs one second
 * of simulated time, enough for the SDK to start and the first ads to load, so an ad that stays
 * away was held back by the open dialog and not by an empty slot.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include "engine/input/InputState.h"

#include "game/ads/AdsDialog.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsMenu.h"
#include "game/ads/RewardedCoinsOffer.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

// The ads menu's two result dialogs and a coins offer, with ads that fill at once.
constexpr const char* kAdsDialogScene = R"({"objects": [
  {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "showTestAds": true}]},
  {"id": 2, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 3, "name": "Rewarded", "components": [{"type": "RewardedAdController",
    "AdSkippedPanel": 4, "AdNotAvailablePanel": 5}]},
  {"id": 4, "name": "Skipped", "active": false, "components": [{"type": "AdsDialog"}]},
  {"id": 5, "name": "NotAvailable", "active": false, "components": [{"type": "AdsDialog"}]},
  {"id": 6, "name": "Offer", "components": [{"type": "RewardedCoinsOffer", "coins": 40}]},
  {"id": 7, "name": "Menu", "components": [{"type": "AdsMenu"}]}
]})";

class AdsDialogTest : public test::AdsGameFixture {
 protected:
  void SetUp() override {
    AdsGameFixture::SetUp();
    // Has to come before the run below: a filled app-open ad would show itself after launch and
    // take the screen the tests need free.
    sdk().SetFill(AdFormat::AppOpen, false);
    ASSERT_TRUE(LoadSceneText(kAdsDialogScene));
    RunFor(1.0);
  }
  bool Active(const char* path) { return Find(path)->activeSelf(); }
  void Open(const char* path) {
    Find(path)->SetActive(true);
    Frames(1);
  }
};

TEST_F(AdsDialogTest, TheNewestDialogPutsTheOtherAway) {
  Open("Skipped");
  EXPECT_TRUE(AdsDialog::AnyOpen());
  Open("NotAvailable");
  EXPECT_FALSE(Active("Skipped"));
  EXPECT_TRUE(Active("NotAvailable"));
  Open("Skipped");
  EXPECT_TRUE(Active("Skipped"));
  EXPECT_FALSE(Active("NotAvailable"));
}

TEST_F(AdsDialogTest, CancelInputClosesTheOpenDialog) {
  Open("Skipped");
  engine_->input().QueueButton("Cancel", true);
  Frames(1);
  engine_->input().QueueButton("Cancel", false);
  Frames(1);
  EXPECT_FALSE(Active("Skipped"));
  EXPECT_FALSE(AdsDialog::AnyOpen());
}

TEST_F(AdsDialogTest, CancelWithAFullScreenAdOnTopLeavesTheDialog) {
  Open("Skipped");
  AdsManager::instance->ShowInterstitialAd();
  // Longer than the 0.1 s reaction to a show and far short of the 5 s countdown, so the ad is up
  // when Cancel arrives.
  RunFor(0.3);
  ASSERT_TRUE(sdk().PresentedAd());
  engine_->input().QueueButton("Cancel", true);
  Frames(1);
  engine_->input().QueueButton("Cancel", false);
  Frames(1);
  EXPECT_TRUE(Active("Skipped")) << "the Cancel input was the ad's";
}

TEST_F(AdsDialogTest, NoFullScreenAdStartsFromTheMenuWhileADialogIsUp) {
  Open("Skipped");
  Find("Menu")->GetComponent<AdsMenu>()->ShowInterstitialAd();
  RunFor(0.3);
  EXPECT_FALSE(sdk().PresentedAd());
  EXPECT_FALSE(log_.Contains("Showing interstitial ad."));
}

TEST_F(AdsDialogTest, NoRewardedAdStartsWhileADialogIsUp) {
  Open("Skipped");
  auto* offer = Find("Offer")->GetComponent<RewardedCoinsOffer>();
  offer->ShowRewardedAd();
  RunFor(0.3);
  EXPECT_FALSE(sdk().PresentedAd()) << "the dialog is answered first";
  EXPECT_FALSE(log_.Contains("Showing rewarded ad."));

  // The same offer then succeeds once the dialog is closed, which proves that the refusal above
  // came from the dialog and not from an ad that had failed to load.
  Find("Skipped")->GetComponent<AdsDialog>()->Close();
  offer->ShowRewardedAd();
  RunFor(0.3);
  EXPECT_TRUE(sdk().PresentedAd());
}

}  // namespace
}  // namespace rb
