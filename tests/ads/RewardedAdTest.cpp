/*
 * Checks when a rewarded ad pays out and how it leaves the screen, by combining the auto-close
 * setting, the watch setting and a close by the player. Each case loads an ad, shows it at 0.5 s
 * and compares everything the host hears until long after the countdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsSdk.h"
#include "ads/RewardedAd.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

using Events = std::vector<std::string>;

// How the player treats a rewarded ad shown at 0.5 s (it opens at 0.6 s, its 5 s countdown ends
// at 5.6 s), and what the host hears.
struct Viewing {
  const char* name;
  // When true the ad closes by itself; when false it stays until ClosePresentedAd is called.
  bool autoClose;
  // When false, an auto-closing ad is left halfway through its countdown, at 0.6 + 2.5 = 3.1 s.
  // Without auto-close it changes nothing.
  bool watch;
  double closeAt;  // simulated time at which the player closes the ad; < 0: never
  Events expected;
};

TEST(RewardedAdTest, RewardOnlyWhenTheCountdownEndsWhileTheAdIsShown) {
  const Viewing cases[] = {
      {"headless, watched",
       true,
       true,
       -1.0,
       {"opened@600", "impression@600", "reward:coins:10@5600", "paid:10000USD@5600",
        "closed@5600"}},
      {"headless, left early", true, false, -1.0, {"opened@600", "impression@600", "closed@3100"}},
      {"window, closed early", false, true, 2.5, {"opened@600", "impression@600", "closed@2600"}},
      {"window, watched then closed",
       false,
       true,
       7.5,
       {"opened@600", "impression@600", "reward:coins:10@5600", "paid:10000USD@5600",
        "closed@7600"}},
      {"window ignores the skip setting",
       false,
       false,
       7.5,
       {"opened@600", "impression@600", "reward:coins:10@5600", "paid:10000USD@5600",
        "closed@7600"}},
  };
  for (const Viewing& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSdk sdk;
    sdk.SetAutoClose(c.autoClose);
    sdk.SetRewardedWatch(c.watch);
    AdEventLog log(sdk);
    auto result = StartLoad(sdk, AdFormat::Rewarded);
    sdk.Advance(0.5);
    ASSERT_TRUE(result->ad);
    log.Watch(*result->ad);
    ShowAd(*result->ad, log);
    if (c.closeAt >= 0.0) {
      // closeAt is an absolute time and the clock stands at 0.5 s, so 7.5 means advancing by 7.0.
      // The screen is free at once, but the closed event follows 0.1 s later, at 7.6 s.
      sdk.Advance(c.closeAt - 0.5);
      EXPECT_TRUE(sdk.ClosePresentedAd());
      EXPECT_FALSE(sdk.PresentedAd());
    }
    sdk.Advance(20.0);
    EXPECT_EQ(log.Events(), c.expected);
    EXPECT_FALSE(sdk.PresentedAd());
  }
}

TEST(RewardedAdTest, WindowModeKeepsTheAdOnScreenAfterTheCountdown) {
  AdsSdk sdk;
  sdk.SetAutoClose(false);
  auto result = StartLoad(sdk, AdFormat::Rewarded);
  sdk.Advance(0.5);
  ASSERT_TRUE(result->ad);
  static_cast<RewardedAd&>(*result->ad).Show(nullptr);  // a host may ignore the reward
  sdk.Advance(30.0);
  ASSERT_TRUE(sdk.PresentedAd());
  EXPECT_EQ(sdk.PresentedAd()->format, AdFormat::Rewarded);
  // The remaining time stops at zero instead of going negative.
  EXPECT_DOUBLE_EQ(sdk.PresentedAd()->secondsLeft, 0.0);
}

TEST(RewardedAdTest, ProfileSetsTheRewardAndTheCountdown) {
  AdsProfile profile;
  profile.reward = {"gems", 3.0};
  profile.countdown = 2.0;
  AdsSdk sdk(profile);
  AdEventLog log(sdk);
  auto result = StartLoad(sdk, AdFormat::Rewarded);
  sdk.Advance(0.5);
  ASSERT_TRUE(result->ad);
  // The ad isn't watched by the log, so only the reward reported through ShowAd is recorded. It is
  // due at 0.5 + 0.1 + 2.0 = 2.6 s, and the amount 3.0 is written as 3.
  ShowAd(*result->ad, log);
  sdk.Advance(3.0);
  EXPECT_EQ(log.Events(), (Events{"reward:gems:3@2600"}));
}

}  // namespace
}  // namespace rb
