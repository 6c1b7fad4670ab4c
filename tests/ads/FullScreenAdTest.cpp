/*
 * Drives interstitial, app-open and rewarded ads through load, show, click and destroy on a
 * simulated clock, then compares the recorded events, each written as a name and the millisecond
 * it arrived. A test requests a load, advances the clock until the result is due, has an event log
 * watch the ad, shows it and advances again. The position of each Advance therefore decides which
 * events have happened by the next check. Tests that need their own profile, or timestamps counted
 * from zero for each format, build a local AdsSdk instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

#include "ads/AdsSdk.h"
#include "ads/FullScreenAd.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

using Events = std::vector<std::string>;

// Default ("fill") timing: loads take 0.5 s, host-caused events 0.1 s, a shown ad counts 5 s
// from its opening. Loaded() leaves the clock at 0.5 s, so a show there opens at 0.6 s.
class FullScreenAdTest : public ::testing::Test {
 protected:
  FullScreenAdTest() { attached_ = Log::Attach(logSink_); }

  // Moves the shared clock by 0.5 s on each call, so later timestamps in a test shift with it. A
  // missing ad is recorded as a failure but doesn't stop the test; the null check only keeps Watch
  // from dereferencing it.
  std::shared_ptr<FullScreenAd> Loaded(AdFormat format) {
    auto result = StartLoad(sdk_, format);
    sdk_.Advance(0.5);
    EXPECT_TRUE(result->ad) << AdFormatName(format);
    if (result->ad) log_.Watch(*result->ad);
    return result->ad;
  }

  // The order of these members matters because they are destroyed in reverse: the attachment
  // handle goes before the sink it was made with, and the event log before the SDK it was built
  // on.
  CaptureLogSink logSink_;
  std::shared_ptr<void> attached_;
  AdsSdk sdk_;
  AdEventLog log_{sdk_};
};

TEST_F(FullScreenAdTest, LoadDeliversAdErrorOrNeitherOnTheWorkerOnceTheLatencyHasPassed) {
  struct Case {
    AdFormatProfile::Fill fill;
    bool ad;
    // Empty together with ad == false describes a callback that receives neither an ad nor an
    // error.
    std::optional<AdError::Code> error;
  };
  const Case cases[] = {{AdFormatProfile::Fill::Ad, true, std::nullopt},
                        {AdFormatProfile::Fill::NoFill, false, AdError::Code::NoFill},
                        {AdFormatProfile::Fill::Nothing, false, std::nullopt}};
  for (AdFormat format : kFullScreenFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(AdFormatName(format)) + " fill " +
                   std::to_string(static_cast<int>(c.fill)));
      AdsProfile profile;
      profile.Format(format).fill = c.fill;
      AdsSdk sdk(profile);
      auto result = StartLoad(sdk, format);
      // Stops just short of the 0.5 s latency and then crosses it, so an early answer fails the
      // first check and a late one the second.
      sdk.Advance(0.49);
      EXPECT_FALSE(result->called);
      sdk.Advance(0.01);
      ASSERT_TRUE(result->called);
      EXPECT_DOUBLE_EQ(result->at, 0.5);
      EXPECT_EQ(result->ad != nullptr, c.ad);
      EXPECT_EQ(result->error.has_value(), c.error.has_value());
      // The check above compares only presence; the codes are read only when both sides have one.
      if (result->error && c.error) {
        EXPECT_EQ(result->error->ErrorCode(), *c.error);
      }
      if (result->ad) {
        EXPECT_EQ(result->ad->Format(), format);
        EXPECT_TRUE(result->ad->CanShow());
      }
    }
  }
}

TEST_F(FullScreenAdTest, LoadCallbackRunsOnTheWorkerNeverTheCaller) {
  // A default id stands for no thread, so the comparison with the worker's id also catches a
  // callback that never ran. It is read without a lock, which relies on Advance returning after
  // the worker has finished the callback.
  std::thread::id calledOn;
  InterstitialAd::Load(sdk_, std::string(TestAdUnits::kInterstitial), {},
                       [&calledOn](std::shared_ptr<InterstitialAd>, std::optional<AdError>) {
                         calledOn = std::this_thread::get_id();
                       });
  sdk_.Advance(0.5);
  EXPECT_EQ(calledOn, sdk_.WorkerThreadId());
  EXPECT_NE(calledOn, std::this_thread::get_id());
}

TEST_F(FullScreenAdTest, BadAdUnitFailsAsAnInvalidRequestAndAProductionUnitFills) {
  // All three loads are requested at time 0, so a single Advance of 0.5 s completes them together.
  auto empty = StartLoad(sdk_, AdFormat::Rewarded, "");
  auto wrongFormat = StartLoad(sdk_, AdFormat::Interstitial, std::string(TestAdUnits::kBanner));
  auto production = StartLoad(sdk_, AdFormat::Interstitial, "studio-interstitial-main");
  sdk_.Advance(0.5);
  ASSERT_TRUE(empty->error);
  EXPECT_EQ(empty->error->ErrorCode(), AdError::Code::InvalidRequest);
  ASSERT_TRUE(wrongFormat->error);
  EXPECT_EQ(wrongFormat->error->Message(),
            "Ad unit 'ringbound-test-banner' serves banner ads, not interstitial ads.");
  // ToString puts the code's name and a colon before the same message.
  EXPECT_EQ(wrongFormat->error->ToString(),
            "invalid-request: Ad unit 'ringbound-test-banner' serves banner ads, not "
            "interstitial ads.");
  EXPECT_TRUE(production->ad);
}

TEST_F(FullScreenAdTest, FillOverrideAppliesToLoadsRequestedAfterIt) {
  auto before = StartLoad(sdk_, AdFormat::AppOpen);
  // Fill is settled when a load is requested, not when it is delivered: all three loads complete
  // at 0.5 s, yet only the app-open one requested after this call fails.
  sdk_.SetFill(AdFormat::AppOpen, false);
  auto after = StartLoad(sdk_, AdFormat::AppOpen);
  auto otherFormat = StartLoad(sdk_, AdFormat::Interstitial);
  sdk_.Advance(0.5);
  EXPECT_TRUE(before->ad);
  ASSERT_TRUE(after->error);
  EXPECT_EQ(after->error->ErrorCode(), AdError::Code::NoFill);
  EXPECT_TRUE(otherFormat->ad);
  sdk_.SetFill(AdFormat::AppOpen, true);
  auto again = StartLoad(sdk_, AdFormat::AppOpen);
  sdk_.Advance(0.5);
  EXPECT_TRUE(again->ad);
}

TEST_F(FullScreenAdTest, ShownAdDeliversItsEventsInOrderAndClosesWhenTheCountdownEnds) {
  const std::pair<AdFormat, Events> cases[] = {
      {AdFormat::Interstitial,
       {"opened@600", "impression@600", "paid:10000USD@5600", "closed@5600"}},
      {AdFormat::AppOpen, {"opened@600", "impression@600", "paid:10000USD@5600", "closed@5600"}},
      {AdFormat::Rewarded,
       {"opened@600", "impression@600", "reward:coins:10@5600", "paid:10000USD@5600",
        "closed@5600"}}};
  for (const auto& [format, expected] : cases) {
    SCOPED_TRACE(AdFormatName(format));
    // A fresh SDK for each format restarts the clock at zero, so the three expected lists can
    // share the same times.
    AdsSdk sdk;
    AdEventLog log(sdk);
    auto result = StartLoad(sdk, format);
    sdk.Advance(0.5);
    ASSERT_TRUE(result->ad);
    log.Watch(*result->ad);
    ShowAd(*result->ad, log);
    // The ad is used up as soon as Show is called, before its opened event is due.
    EXPECT_FALSE(result->ad->CanShow());
    ASSERT_TRUE(sdk.PresentedAd());
    EXPECT_EQ(sdk.PresentedAd()->format, format);
    EXPECT_DOUBLE_EQ(sdk.PresentedAd()->secondsLeft, 5.0);  // counts from the opening
    sdk.Advance(0.1);
    EXPECT_EQ(log.Events(), (Events{"opened@600", "impression@600"}));
    // The clock goes from 0.6 s to 3.1 s, halfway through the countdown; the next step reaches 5.6
    // s, where the remaining events fall due.
    sdk.Advance(2.5);
    ASSERT_TRUE(sdk.PresentedAd());
    EXPECT_NEAR(sdk.PresentedAd()->secondsLeft, 2.5, 1e-9);
    sdk.Advance(2.5);
    EXPECT_EQ(log.Events(), expected);
    EXPECT_FALSE(sdk.PresentedAd());
    EXPECT_TRUE(log.AllOnWorker());
  }
}

TEST_F(FullScreenAdTest, PaidOnImpressionOptionMovesThePaidEvent) {
  AdsProfile profile;
  profile.paidOnImpression = true;
  AdsSdk sdk(profile);
  AdEventLog log(sdk);
  auto result = StartLoad(sdk, AdFormat::Rewarded);
  sdk.Advance(0.5);
  ASSERT_TRUE(result->ad);
  log.Watch(*result->ad);
  ShowAd(*result->ad, log);
  // Runs to 6.5 s, past the close at 5.6 s. The paid event now follows the impression at 0.6 s,
  // while the reward still waits for the countdown.
  sdk.Advance(6.0);
  EXPECT_EQ(log.Events(), (Events{"opened@600", "impression@600", "paid:10000USD@600",
                                  "reward:coins:10@5600", "closed@5600"}));
}

TEST_F(FullScreenAdTest, ShowFailureGivesOnlyFailedToOpen) {
  for (AdFormat format : kFullScreenFormats) {
    SCOPED_TRACE(AdFormatName(format));
    AdsSdk sdk(*AdsProfile::Named("failshow"));
    AdEventLog log(sdk);
    auto result = StartLoad(sdk, format);
    sdk.Advance(0.5);
    ASSERT_TRUE(result->ad);
    log.Watch(*result->ad);
    ShowAd(*result->ad, log);
    EXPECT_FALSE(sdk.PresentedAd());
    // Runs well past the time a countdown would have ended, so a stray opened, paid or closed
    // event would show up in the log.
    sdk.Advance(10.0);
    EXPECT_EQ(log.Events(), (Events{"failed:show-failed@600"}));
  }
}

TEST_F(FullScreenAdTest, ShowFailsOverrideTurnsFailuresOnAndOff) {
  auto ad = Loaded(AdFormat::Interstitial);
  auto second = StartLoad(sdk_, AdFormat::Interstitial);
  // The setting is read when an ad is shown, not when it is loaded. The first ad was loaded before
  // this call and still fails at 0.5 + 0.1 = 0.6 s; the second arrives while failures are on, but
  // is shown after they are off and opens at 1.1 s.
  sdk_.SetShowFails(AdFormat::Interstitial, true);
  ShowAd(*ad, log_);
  sdk_.Advance(0.5);
  ASSERT_TRUE(second->ad);
  log_.Watch(*second->ad);
  sdk_.SetShowFails(AdFormat::Interstitial, false);
  ShowAd(*second->ad, log_);
  sdk_.Advance(0.1);
  EXPECT_EQ(log_.Events(), (Events{"failed:show-failed@600", "opened@1100", "impression@1100"}));
}

TEST_F(FullScreenAdTest, ShowingWhileAnotherAdIsOnScreenFailsToOpen) {
  auto first = Loaded(AdFormat::AppOpen);
  auto secondLoad = StartLoad(sdk_, AdFormat::Interstitial);
  sdk_.Advance(0.5);
  // A log of its own keeps the second ad's events apart from the first's, since both ads produce
  // one at 1.1 s.
  AdEventLog secondLog(sdk_);
  secondLog.Watch(*secondLoad->ad);
  ShowAd(*first, log_);
  // The first ad's opened event is still pending here, yet it already occupies the screen, so this
  // show is refused.
  ShowAd(*secondLoad->ad, secondLog);
  sdk_.Advance(5.1);
  EXPECT_EQ(secondLog.Events(), (Events{"failed:already-showing@1100"}));
  EXPECT_EQ(log_.Events(),
            (Events{"opened@1100", "impression@1100", "paid:10000USD@6100", "closed@6100"}));
}

TEST_F(FullScreenAdTest, AnAdShowsOnlyOnce) {
  auto ad = Loaded(AdFormat::Interstitial);
  ShowAd(*ad, log_);
  // Reaches 5.6 s, when the first showing closes. Clearing the log then leaves only the second
  // attempt, whose refusal arrives 0.1 s later at 5.7 s.
  sdk_.Advance(5.1);
  log_.Clear();
  EXPECT_FALSE(ad->CanShow());
  ShowAd(*ad, log_);
  sdk_.Advance(0.1);
  EXPECT_EQ(log_.Events(), (Events{"failed:already-used@5700"}));
  EXPECT_FALSE(sdk_.PresentedAd());
}

TEST_F(FullScreenAdTest, DestroyedAdDeliversNothingFurtherAndCannotShow) {
  auto shown = Loaded(AdFormat::Rewarded);
  auto idle = StartLoad(sdk_, AdFormat::Interstitial);
  sdk_.Advance(0.5);
  ShowAd(*shown, log_);  // opens at 1.1 s
  sdk_.Advance(1.0);
  // Takes the ad off the screen at 2.0 s without a closed event, and the reward and paid events
  // due at 6.1 s never come.
  shown->Destroy();
  EXPECT_FALSE(sdk_.PresentedAd());
  sdk_.Advance(10.0);
  EXPECT_EQ(log_.Events(), (Events{"opened@1100", "impression@1100"}));

  idle->ad->Destroy();
  EXPECT_FALSE(idle->ad->CanShow());
  // Showing a destroyed ad is reported in the log at once, with no Advance needed, unlike the
  // failed events of a used ad.
  ShowAd(*idle->ad, log_);
  EXPECT_TRUE(logSink_.Contains("cannot show the interstitial ad: it was destroyed"));
  EXPECT_FALSE(sdk_.PresentedAd());
  idle->ad->Destroy();  // a second destroy is harmless
}

TEST_F(FullScreenAdTest, DestroyBeforeAPendingEventCancelsIt) {
  auto ad = Loaded(AdFormat::AppOpen);
  ShowAd(*ad, log_);
  ad->Destroy();  // the opened event was due at 0.6 s
  sdk_.Advance(10.0);
  EXPECT_TRUE(log_.Events().empty());
}

TEST_F(FullScreenAdTest, HandlerMayDestroyItsOwnAdAndNothingMoreArrives) {
  auto ad = Loaded(AdFormat::Rewarded);
  // This replaces the handler installed by Watch; if both stayed, the impression would be logged
  // twice. Destroy runs here from inside the ad's own event, and must still cancel the events that
  // remain.
  ad->OnImpressionRecorded([this, ad] {
    log_.Add("impression");
    ad->Destroy();
  });
  ShowAd(*ad, log_);
  sdk_.Advance(10.0);
  EXPECT_EQ(log_.Events(), (Events{"opened@600", "impression@600"}));
}

TEST_F(FullScreenAdTest, PlayerClicksTheAdOnScreen) {
  auto ad = Loaded(AdFormat::Interstitial);
  // With nothing on screen, both calls return false and leave a log line.
  EXPECT_FALSE(sdk_.ClickPresentedAd());
  EXPECT_FALSE(sdk_.ClosePresentedAd());
  EXPECT_TRUE(logSink_.Contains("nothing to click"));
  EXPECT_TRUE(logSink_.Contains("nothing to close"));
  ShowAd(*ad, log_);
  sdk_.Advance(1.0);
  // The click is made at 1.5 s and its event arrives 0.1 s later. It doesn't close the ad.
  EXPECT_TRUE(sdk_.ClickPresentedAd());
  sdk_.Advance(0.1);
  EXPECT_EQ(log_.Events(), (Events{"opened@600", "impression@600", "clicked@1600"}));
}

TEST_F(FullScreenAdTest, ResponseInfoDescribesTheResponse) {
  AdRequest request;
  request.keywords = {"fighting", "arcade"};
  auto result = StartLoad(sdk_, AdFormat::Rewarded, "studio-rewarded", request);
  sdk_.Advance(0.5);
  ASSERT_TRUE(result->ad);
  const std::string info = result->ad->ResponseInfo();
  EXPECT_NE(info.find("ad unit studio-rewarded (rewarded)"), std::string::npos) << info;
  EXPECT_NE(info.find("keywords [fighting,arcade]"), std::string::npos) << info;
  EXPECT_EQ(result->ad->AdUnitId(), "studio-rewarded");
}

TEST_F(FullScreenAdTest, LoadWithoutCallbackIsLoggedAndIgnored) {
  InterstitialAd::Load(sdk_, std::string(TestAdUnits::kInterstitial), {}, nullptr);
  // Goes past the 0.5 s latency, so an attempt to call the empty callback would happen within the
  // test.
  sdk_.Advance(1.0);
  EXPECT_TRUE(logSink_.Contains("interstitial load without a callback"));
}

TEST_F(FullScreenAdTest, AdKeptAfterTheSdkIsGoneIsInert) {
  std::shared_ptr<FullScreenAd> kept;
  {
    AdsSdk sdk;
    auto result = StartLoad(sdk, AdFormat::Interstitial);
    sdk.Advance(0.5);
    kept = result->ad;
    ASSERT_TRUE(kept);
    // The fixture's log is tied to the fixture's SDK, so it outlives the local one destroyed at
    // the end of this block. The ad itself survives through the kept pointer.
    log_.Watch(*kept);
  }
  ShowAd(*kept, log_);
  kept->Destroy();
  EXPECT_TRUE(log_.Events().empty());
}

}  // namespace
}  // namespace rb
