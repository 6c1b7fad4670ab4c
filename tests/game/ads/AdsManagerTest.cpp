/*
 * Drives the ads manager through launch, show, failure, close and removal on simulated time, and
 * judges it by its fields, the log lines it writes and the ad the SDK presents. LoadManager builds
 * a scene from JSON and hands back the live singleton, which survives later scene loads. Run
 * lengths are sums of the fixture's delays, so changing a delay in the default profile shifts what
 * many checks see. Settings that must affect launch, such as fills, a profile or the stored no-ads
 * flag, are put in place before time runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

#include "ads/AdSize.h"

#include "game/ads/AdsManager.h"
#include "game/ads/AdsMenu.h"
#include "game/ads/RewardedAdController.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

class AdsManagerTest : public test::AdsGameFixture {
 protected:
  /// Loads a scene with an ads manager configured by `fields` (JSON members) and, after it,
  /// `moreObjects` (JSON objects, each preceded by a comma).
  AdsManager& LoadManager(const std::string& fields = R"("showTestAds": true)",
                          const std::string& moreObjects = "") {
    // The text of `fields` follows a comma inside the component object, so it needs at least one
    // member and no trailing comma. EXPECT is used because the ASSERT macros return without a
    // value, which a function returning a reference can't do.
    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Ads", "components": [
      {"type": "AdsManager", )" +
                              fields + "}]}" + moreObjects + "]}"));
    return *AdsManager::instance;
  }
  // False both when nothing is on screen and when the ad on screen has another format.
  bool Showing(AdFormat format) {
    auto shown = sdk().PresentedAd();
    return shown && shown->format == format;
  }
};

TEST_F(AdsManagerTest, ConstructedWithTheSdkTestUnits) {
  // Built outside any scene, so the fields hold the defaults from construction and nothing read
  // from JSON.
  AdsManager fresh;
  EXPECT_EQ(fresh.BannerAdId, TestAdUnits::kBanner);
  EXPECT_EQ(fresh.InterstitialAdId, TestAdUnits::kInterstitial);
  EXPECT_EQ(fresh.AppOpenAdId, TestAdUnits::kAppOpen);
  EXPECT_EQ(fresh.testBannerAdId, TestAdUnits::kBanner);
  EXPECT_EQ(fresh.testInterstitialAdId, TestAdUnits::kInterstitial);
  EXPECT_EQ(fresh.testAppOpenAdId, TestAdUnits::kAppOpen);
  RewardedAdController controller;
  EXPECT_EQ(controller.RewardedAdId, TestAdUnits::kRewarded);
  EXPECT_EQ(controller.testRewardedId, TestAdUnits::kRewarded);
}

TEST_F(AdsManagerTest, LaunchShowsTheAppOpenAdOnTheForegroundReportAndStartsTheGameOnClose) {
  AdsManager& ads = LoadManager(
      R"("showTestAds": true, "bShowBannerAtStart": true, "BannerAdPosition": "Bottom")");
  RunFor(0.8);  // ready at 0.25 s, every load done at 0.75 s
  ASSERT_TRUE(ads._bannerView && ads._bannerView->IsLoaded());
  EXPECT_TRUE(LoggedExactly("Banner Shown"));
  EXPECT_EQ(ads._bannerView->Position(), BannerPosition::Bottom);
  EXPECT_EQ(ads._bannerView->Size(), AdSize::AnchoredAdaptive(1280));
  ASSERT_TRUE(ads._appOpenAd);
  EXPECT_TRUE(LoggedExactly("App open ad loaded with response : "));
  EXPECT_FALSE(AdsManager::isFirstOpen);
  EXPECT_FALSE(ads.canStartGame);

  RunFor(0.9);  // the listener heard "Foreground" at 0.85 s; the show is due 1 s later
  EXPECT_TRUE(LoggedExactly("App State changed to : Foreground"));
  EXPECT_FALSE(sdk().PresentedAd());
  // At 1.7 s the show due at 1.85 s has not begun; this run ends at 2.0 s, past the 0.1 s the SDK
  // takes to open the ad.
  RunFor(0.3);
  ASSERT_TRUE(Showing(AdFormat::AppOpen));
  EXPECT_FALSE(ads.canStartGame);

  ASSERT_TRUE(sdk().ClosePresentedAd());
  RunFor(0.2);
  EXPECT_TRUE(ads.canStartGame);
  // Two loads are the launch one and the one the close started; the single destroy is the ad just
  // shown.
  EXPECT_EQ(log_.Count("Loading app open ad."), 2);
  EXPECT_EQ(log_.Count("Destroying app open ad."), 1);

  // Going to the background only logs.
  host_->ReportBackground();
  // Twice the 1 s delay that follows a foreground report, so a show wrongly scheduled by the
  // background report would have been logged by now.
  RunFor(2);
  EXPECT_TRUE(LoggedExactly("App State changed to : Background"));
  EXPECT_EQ(log_.Count("Showing app open ad."), 1);
  EXPECT_FALSE(log_.Contains("App open ad is not ready yet."));
}

class AdsManagerAdUnits : public AdsManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdsManagerAdUnits, EveryLoadUsesTheTestUnitExactlyWhenShowTestAdsIsSet) {
  const bool test = GetParam();
  // With the flag false the production ids must reach the loaded ads. The app-open and rewarded
  // ids use scene keys with a leading underscore, unlike the other two.
  AdsManager& ads = LoadManager(std::string(R"("showTestAds": )") + (test ? "true" : "false") +
                                    R"(, "bShowBannerAtStart": true, "BannerAdId": "prod-banner",
      "InterstitialAdId": "prod-interstitial", "_AppOpenAdId": "prod-appopen")",
                                R"(, {"id": 2, "name": "Rewarded", "components": [
      {"type": "RewardedAdController", "_RewardedAdId": "prod-rewarded"}]})");
  RunFor(0.8);
  ASSERT_TRUE(ads._bannerView && ads._interstitialAd && ads._appOpenAd);
  ASSERT_TRUE(RewardedAdController::_instance && RewardedAdController::_instance->_rewardedAd);
  EXPECT_EQ(ads._bannerView->AdUnitId(), test ? TestAdUnits::kBanner : "prod-banner");
  EXPECT_EQ(ads._interstitialAd->AdUnitId(),
            test ? TestAdUnits::kInterstitial : "prod-interstitial");
  EXPECT_EQ(ads._appOpenAd->AdUnitId(), test ? TestAdUnits::kAppOpen : "prod-appopen");
  EXPECT_EQ(RewardedAdController::_instance->_rewardedAd->AdUnitId(),
            test ? TestAdUnits::kRewarded : "prod-rewarded");
}

INSTANTIATE_TEST_SUITE_P(TestAndProduction, AdsManagerAdUnits, ::testing::Bool());

// One way the app-open flow can end without an ad on screen. `name` becomes the suffix of the
// test's name, so it must be unique and hold only characters GoogleTest accepts there.
struct StartOutcome {
  const char* name;
  // May be empty, which leaves the default profile; the test checks before calling it.
  std::function<void(AdsProfile&)> profile;
  bool noAdsFlag;
  const char* logLine;  // logged by the outcome; empty when none is expected
};

class AdsManagerStartOutcome : public AdsManagerTest,
                               public ::testing::WithParamInterface<StartOutcome> {};

TEST_P(AdsManagerStartOutcome, EveryEndOfTheAppOpenFlowLetsTheGameStart) {
  const StartOutcome& outcome = GetParam();
  AdsProfile profile;
  if (outcome.profile) outcome.profile(profile);
  UseProfile(profile);
  // Stored before the scene loads, so the manager meets the flag at launch and not halfway through
  // the flow.
  if (outcome.noAdsFlag) store_->SetInt("rrr", 1);
  AdsManager& ads = LoadManager();
  RunFor(0.2);
  EXPECT_FALSE(ads.canStartGame) << "before the SDK is ready";
  RunFor(2.0);  // the show of a loaded ad is due at 1.85 s and reacts 0.1 s later
  EXPECT_TRUE(ads.canStartGame);
  // Reads the first character, so a row without a log line must give an empty string, not a null
  // pointer.
  if (*outcome.logLine) {
    EXPECT_TRUE(log_.Contains(outcome.logLine)) << outcome.logLine;
  }
  EXPECT_FALSE(sdk().PresentedAd());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdsManagerStartOutcome,
    ::testing::Values(
        StartOutcome{
            "LoadFails",
            [](AdsProfile& p) { p.Format(AdFormat::AppOpen).fill = AdFormatProfile::Fill::NoFill; },
            false, "App open ad failed to load an ad with error : no-fill: "},
        StartOutcome{"NeitherAdNorError",
                     [](AdsProfile& p) {
                       // Unlike NoFill, which reports an error, this ends the load with neither an
                       // ad nor an error, a case the callback must handle too.
                       p.Format(AdFormat::AppOpen).fill = AdFormatProfile::Fill::Nothing;
                     },
                     false,
                     "Unexpected error: App open ad load event fired with  null ad and null "
                     "error."},
        StartOutcome{"ShowFails",
                     [](AdsProfile& p) { p.Format(AdFormat::AppOpen).showFails = true; }, false,
                     "App open ad failed to open full screen content with error : show-failed: "},
        StartOutcome{"NoAdsFlag", nullptr, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NoAdsFlagAtLaunchLoadsNoBannerInterstitialOrAppOpenButRewardedAds) {
  store_->SetInt("rrr", 1);
  AdsManager& ads = LoadManager(R"("showTestAds": true, "bShowBannerAtStart": true)",
                                R"(, {"id": 2, "name": "Rewarded", "components": [
      {"type": "RewardedAdController"}]})");
  RunFor(0.3);
  EXPECT_TRUE(ads.canStartGame) << "released as soon as the app-open load is attempted";
  RunFor(1.0);
  EXPECT_FALSE(ads._bannerView || ads._interstitialAd || ads._appOpenAd);
  EXPECT_FALSE(log_.Contains("Loading interstitial ad.") || log_.Contains("Loading app open ad."));
  ads.ShowInterstitialAd();
  ads.ShowAppOpenAd();
  ads.RequestBanner();
  // Longer than a show's reaction and a banner's 0.5 s load, so a request that slipped past the
  // flag would be visible.
  RunFor(0.6);
  EXPECT_FALSE(sdk().PresentedAd() || ads._bannerView);
  EXPECT_FALSE(log_.Contains("not ready yet")) << "refused silently";

  RewardedAdController& rewarded = *RewardedAdController::_instance;
  ASSERT_TRUE(rewarded._rewardedAd);
  rewarded.ShowAd();
  RunFor(0.2);
  EXPECT_TRUE(Showing(AdFormat::Rewarded));
}

TEST_F(AdsManagerTest, RedDogDropsTheBannerAtOnceAndKeepsLoadedAdsUnshown) {
  AdsManager& ads = LoadManager(R"("showTestAds": true, "bShowBannerAtStart": true)");
  // All loads end at 0.75 s and the foreground report comes at 0.85 s, so the flag is set below
  // with the ads loaded but no show under way.
  RunFor(0.8);
  ASSERT_TRUE(ads._bannerView && ads._interstitialAd && ads._appOpenAd);
  EXPECT_FALSE(ads.GetRedDog());
  // No frame runs between this call and the four checks after it, so the flag, its stored value
  // and the banner's removal must be complete when it returns.
  ads.REDDOG();
  EXPECT_TRUE(ads.GetRedDog());
  EXPECT_EQ(store_->GetInt("rrr", 0), 1);
  EXPECT_FALSE(ads._bannerView);
  EXPECT_TRUE(log_.Contains("Destroying banner view."));
  ads.ShowInterstitialAd();
  RunFor(1.5);  // past the app-open show that the foreground report scheduled
  EXPECT_FALSE(sdk().PresentedAd());
  EXPECT_TRUE(ads._interstitialAd && ads._appOpenAd) << "loaded ads stay loaded";
  EXPECT_FALSE(log_.Contains("Showing"));
}

TEST_F(AdsManagerTest, RedDogSavesTheFlagAtOnce) {
  auto disk = PrefsStore::Open(contentDir_ / "data");
  PlayerPrefs::Use(disk.get());
  AdsManager& ads = LoadManager();
  RunFor(0.5);
  ads.REDDOG();
  // Read back as the next run would, without anything else saving first.
  EXPECT_EQ(PrefsStore::Open(contentDir_ / "data")->GetInt("rrr", 0), 1);
  // `disk` is destroyed when the test ends, and PlayerPrefs was given only a raw pointer to it, so
  // the fixture's store must be put back first.
  PlayerPrefs::Use(store_.get());
}

TEST_F(AdsManagerTest, MenuActionsReachTheLiveManagerFromAnyScene) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Menu", "components": [
    {"type": "AdsMenu"}]}]})",
                            "menu"));
  AdsMenu& menu = *Find("Menu")->GetComponent<AdsMenu>();
  menu.REDDOG();
  EXPECT_TRUE(log_.Contains("AdsMenu: no AdsManager is live; REDDOG ignored."));
  EXPECT_EQ(store_->GetInt("rrr", 0), 0);
  AdsManager& ads = LoadManager(R"("showTestAds": true)", R"(, {"id": 2, "name": "Menu",
    "components": [{"type": "AdsMenu"}]})");
  RunFor(0.8);
  // Looked up again because the second load replaced the scene that `menu` belonged to.
  AdsMenu& live = *Find("Menu")->GetComponent<AdsMenu>();
  live.RequestBanner();
  // This scene doesn't ask for a banner at start, so one that is loaded after these 0.6 s can only
  // come from the menu's request.
  RunFor(0.6);
  EXPECT_TRUE(ads._bannerView && ads._bannerView->IsLoaded());
  live.REDDOG();
  EXPECT_TRUE(ads.GetRedDog());
  EXPECT_FALSE(ads._bannerView);
}

TEST_F(AdsManagerTest, SecondManagerRemovesItselfAndTheFirstKeepsItsAdsAndListener) {
  AdsManager& first = LoadManager();
  RunFor(0.8);
  ASSERT_TRUE(first._appOpenAd);
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Second", "components": [
    {"type": "AdsManager", "showTestAds": true}]}]})",
                            "later"));
  Frames(1);
  EXPECT_EQ(AdsManager::instance, &first);
  ASSERT_TRUE(Find("Second"));
  // Only the extra component goes; the object that carried it stays in the scene.
  EXPECT_FALSE(Find("Second")->GetComponent<AdsManager>());
  ASSERT_TRUE(Find("Ads")) << "kept across the load";
  // Ends at about 2.3 s, when the first manager's ad is up but its 5 s countdown is still running.
  // No close has triggered a reload yet, so a second load line could only come from the second
  // manager.
  RunFor(1.5);
  EXPECT_EQ(log_.Count("Loading app open ad."), 1) << "the second one never started the SDK";
  EXPECT_TRUE(Showing(AdFormat::AppOpen)) << "the first one still shows on the foreground report";
  host_->ReportBackground();
  RunFor(0.2);
  // A second listener would have logged the same report twice.
  EXPECT_EQ(log_.Count("App State changed to : Background"), 1);
}

TEST_F(AdsManagerTest, ForegroundListenerIsRegisteredOncePerRunAndRemovedOnDestroy) {
  AdsManager& first = LoadManager();
  RunFor(1.0);
  EXPECT_EQ(log_.Count("App State changed to : "), 1);
  // Done at 1.0 s, after the foreground report was logged but before the show it scheduled for
  // 1.85 s.
  Destroy(first.gameObject());
  Frames(1);
  EXPECT_FALSE(AdsManager::instance);
  host_->ReportBackground();
  RunFor(0.5);
  EXPECT_EQ(log_.Count("App State changed to : "), 1) << "the destroyed manager no longer listens";

  AdsManager& next = LoadManager();
  RunFor(1.0);
  ASSERT_TRUE(next._appOpenAd);
  host_->ReportForeground();
  // A foreground report leads to an ad on screen in about 1.2 s, so this wait is long enough to
  // show that the new manager, though its ad is loaded, never heard it.
  RunFor(1.5);
  EXPECT_EQ(log_.Count("App State changed to : "), 1) << "no second registration in one run";
  EXPECT_FALSE(sdk().PresentedAd());
}

struct Return {
  double hoursAway;
  bool shown;
};

class AdsManagerAppOpenExpiry : public AdsManagerTest,
                                public ::testing::WithParamInterface<Return> {};

TEST_P(AdsManagerAppOpenExpiry, ReturningToTheForegroundShowsTheAdOnlyWithinFourHoursOfItsLoad) {
  AdsManager& ads = LoadManager();
  // The launch ad opens at about 1.95 s, so it is there to be closed. The close is handled after
  // 0.1 s and the next load takes 0.5 s, which the 0.8 s below covers.
  RunFor(2.2);
  ASSERT_TRUE(sdk().ClosePresentedAd());
  RunFor(0.8);  // the next app-open ad has loaded
  ASSERT_TRUE(ads._appOpenAd && ads._appOpenAd->CanShow());
  host_->ReportBackground();
  RunFor(0.2);
  // Moves the clock forward without running frames, so the ad ages by hours while no scheduled
  // game action gets a chance to run.
  engine_->clock().Advance(GetParam().hoursAway * 3600.0);
  host_->ReportForeground();
  RunFor(1.3);
  const auto shown = sdk().PresentedAd();
  EXPECT_EQ(shown.has_value(), GetParam().shown);
  EXPECT_EQ(log_.Count("App open ad is not ready yet."), GetParam().shown ? 0 : 1);
  EXPECT_TRUE(ads._appOpenAd) << "an expired ad is neither destroyed nor reloaded";
  EXPECT_EQ(log_.Count("Loading app open ad."), 2);
}

// The cases lie one minute either side of four hours. The second or two that pass between the load
// and the show attempt add to the ad's age but are too short to carry the first case over the
// limit.
INSTANTIATE_TEST_SUITE_P(Hours, AdsManagerAppOpenExpiry,
                         ::testing::Values(Return{4.0 - 1.0 / 60.0, true},
                                           Return{4.0 + 1.0 / 60.0, false}));

TEST_F(AdsManagerTest, InterstitialShowFailuresReloadAtMostOncePerDelayAndNotInTheFirstSeconds) {
  sdk().SetFill(AdFormat::AppOpen, false);  // keep the screen free for interstitials
  sdk().SetShowFails(AdFormat::Interstitial, true);
  AdsManager& ads = LoadManager();
  auto loads = [&] { return log_.Count("Loading interstitial ad."); };
  auto failures = [&] {
    return log_.Count("Interstitial ad failed to open full screen content with error : ");
  };
  RunFor(1.0);
  ads.ShowInterstitialAd();
  RunFor(0.2);
  EXPECT_EQ(failures(), 1);
  EXPECT_EQ(loads(), 1) << "lastCalledTime starts at 0: no reload within the first 3 s";
  ads.ShowInterstitialAd();
  EXPECT_EQ(log_.Count("Interstitial ad is not ready yet."), 1) << "a tried ad cannot be shown";

  // A load asked for by hand counts in loads() but leaves lastCalledTime alone: the failure at 3.3
  // s still reloads, although this call came only about 2.1 s earlier.
  ads.LoadInterstitialAd();
  RunFor(2.0);  // t = 3.2
  ads.ShowInterstitialAd();
  RunFor(0.2);
  EXPECT_EQ(failures(), 2);
  EXPECT_EQ(loads(), 3) << "more than 3 s since lastCalledTime: reload";
  EXPECT_NEAR(ads.lastCalledTime, 3.3, 0.05);
  // Lets the reload from 3.3 s finish at 3.8 s, so the next show at 4.0 s has a fresh ad to fail
  // with.
  RunFor(0.6);
  ads.ShowInterstitialAd();
  RunFor(0.2);
  EXPECT_EQ(failures(), 3);
  EXPECT_EQ(loads(), 3) << "within 3 s of the last reload: none";

  ads.LoadInterstitialAd();
  // The failure comes at about 6.9 s, 3.6 s after the last reload. It is only 2.8 s after the
  // failure at 4.1 s, so a failure that doesn't reload must not restart the delay. The five loads
  // are launch, two by hand and two reloads.
  RunFor(2.6);  // t = 6.8, more than 3 s after the reload at 3.3 s
  ads.ShowInterstitialAd();
  RunFor(0.2);
  EXPECT_EQ(failures(), 4);
  EXPECT_EQ(loads(), 5);
}

TEST_F(AdsManagerTest, InterstitialIsShownOnceAndReloadedWhenClosed) {
  sdk().SetFill(AdFormat::AppOpen, false);
  AdsManager& ads = LoadManager();
  // Called before any frame has run, so the SDK isn't ready and no load has been started.
  ads.ShowInterstitialAd();
  const std::vector<CaptureLogSink::Line> lines = log_.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const CaptureLogSink::Line& line) {
    return line.level == LogLevel::Error && line.tag == "ads" &&
           line.text == "Interstitial ad is not ready yet.";
  })) << "the exact line, tagged as the game's ads";
  EXPECT_EQ(log_.Count("Loading interstitial ad."), 0) << "a show never starts a load";
  RunFor(1.0);
  ASSERT_TRUE(ads._interstitialAd);
  ads.ShowInterstitialAd();
  EXPECT_TRUE(log_.Contains("Showing interstitial ad."));
  RunFor(0.2);
  ASSERT_TRUE(Showing(AdFormat::Interstitial));
  ASSERT_TRUE(sdk().ClosePresentedAd());
  RunFor(0.2);
  EXPECT_TRUE(log_.Contains("Interstitial ad full screen content closed."));
  EXPECT_EQ(log_.Count("Destroying interstitial ad."), 1);
  EXPECT_EQ(log_.Count("Loading interstitial ad."), 2);
  // The reload began about 0.1 s after the close, so its 0.5 s are over when this run ends.
  RunFor(0.5);
  ASSERT_TRUE(ads._interstitialAd && ads._interstitialAd->CanShow());
}

}  // namespace
}  // namespace rb
