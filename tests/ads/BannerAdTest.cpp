/*
 * Tests BannerAd from sizing through loading to destruction. A load finishes on the SDK worker
 * after 0.5 s of simulated time, and its outcome follows the banner fill set in the SDK's profile.
 * MakeBanner wires the load callbacks to an AdEventLog, while the fixture captures log output for
 * the refusals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "ads/AdsSdk.h"
#include "ads/BannerAd.h"
#include "ads/TestAdUnits.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

using Events = std::vector<std::string>;

class BannerAdTest : public ::testing::Test {
 protected:
  BannerAdTest() { attached_ = Log::Attach(logSink_); }

  std::unique_ptr<BannerAd> MakeBanner(AdsSdk& sdk, AdEventLog& log) {
    auto banner =
        std::make_unique<BannerAd>(sdk, std::string(TestAdUnits::kBanner),
                                   AdSize::AnchoredAdaptive(1280), BannerPosition::Bottom);
    banner->OnLoaded([&log] { log.Add("loaded"); });
    banner->OnLoadFailed([&log](const AdError& error) {
      log.Add("failed:" + std::string(AdError::CodeName(error.ErrorCode())));
    });
    return banner;
  }

  // Declared before attached_, and members are destroyed in reverse order, so the attachment is
  // released while the sink still exists.
  CaptureLogSink logSink_;
  std::shared_ptr<void> attached_;
};

TEST_F(BannerAdTest, AnchoredAdaptiveHeightFollowsTheWidth) {
  // The cases fit 15% of the width held between 50 and 90: 320 gives 48, raised to 50; 500 gives
  // 75; 1920 gives 288, cut to 90.
  const std::pair<int, int> cases[] = {{320, 50}, {400, 60}, {500, 75}, {600, 90}, {1920, 90}};
  for (const auto& [width, height] : cases) {
    const AdSize size = AdSize::AnchoredAdaptive(width);
    EXPECT_EQ(size.Width(), width);
    EXPECT_EQ(size.Height(), height) << width;
  }
  // A width that is not positive falls back to 320 and logs a message.
  EXPECT_EQ(AdSize::AnchoredAdaptive(0), AdSize::AnchoredAdaptive(320));
  EXPECT_TRUE(logSink_.Contains("width 0 px is not positive"));
}

TEST_F(BannerAdTest, LoadOutcomes) {
  struct Case {
    AdFormatProfile::Fill fill;
    Events expected;
    bool loaded;
  };
  const Case cases[] = {{AdFormatProfile::Fill::Ad, {"loaded@500"}, true},
                        {AdFormatProfile::Fill::NoFill, {"failed:no-fill@500"}, false},
                        {AdFormatProfile::Fill::Nothing, {}, false}};
  for (const Case& c : cases) {
    AdsProfile profile;
    profile.Format(AdFormat::Banner).fill = c.fill;
    // A new SDK for each case starts its clock at 0, which the expected time of 500 ms depends on.
    AdsSdk sdk(profile);
    AdEventLog log(sdk);
    auto banner = MakeBanner(sdk, log);
    banner->Load({});
    // Stops just short of the 0.5 s latency; the next 0.01 s reaches it. With Fill::Nothing
    // neither callback comes, so the log stays empty.
    sdk.Advance(0.49);
    EXPECT_FALSE(banner->IsLoaded());
    sdk.Advance(0.01);
    EXPECT_EQ(log.Events(), c.expected);
    EXPECT_EQ(banner->IsLoaded(), c.loaded);
    EXPECT_TRUE(log.AllOnWorker());
  }
}

TEST_F(BannerAdTest, KeepsItsPlacementForDrawing) {
  AdsSdk sdk;
  BannerAd banner(sdk, "studio-banner", AdSize::AnchoredAdaptive(400), BannerPosition::TopLeft);
  EXPECT_EQ(banner.AdUnitId(), "studio-banner");
  EXPECT_EQ(banner.Size(), AdSize::AnchoredAdaptive(400));
  EXPECT_EQ(banner.Position(), BannerPosition::TopLeft);
}

TEST_F(BannerAdTest, OnScreenFromLoadUntilDestroyed) {
  AdsProfile profile;
  profile.Format(AdFormat::Banner).fill = AdFormatProfile::Fill::NoFill;
  AdsSdk sdk(profile);
  AdEventLog log(sdk);
  auto unfilled = MakeBanner(sdk, log);
  unfilled->Load({});
  sdk.Advance(0.5);
  EXPECT_TRUE(sdk.ShownBanners().empty()) << "a banner that failed to load is not drawn";

  // The override applies to loads started from now on. The first banner is not loaded again, so
  // the single entry expected below can only be the second one.
  sdk.SetFill(AdFormat::Banner, true);
  BannerAd banner(sdk, std::string(TestAdUnits::kBanner), AdSize::AnchoredAdaptive(400),
                  BannerPosition::TopLeft);
  banner.Load({});
  // Starting a load is not enough to be drawn; the banner appears once the load succeeds.
  EXPECT_TRUE(sdk.ShownBanners().empty());
  sdk.Advance(0.5);
  ASSERT_EQ(sdk.ShownBanners().size(), 1u);
  EXPECT_EQ(sdk.ShownBanners()[0].position, BannerPosition::TopLeft);
  EXPECT_EQ(sdk.ShownBanners()[0].size, AdSize::AnchoredAdaptive(400));
  banner.Destroy();
  EXPECT_TRUE(sdk.ShownBanners().empty());
}

TEST_F(BannerAdTest, DestroyStopsDeliveryAndLaterLoadsAreRefused) {
  AdsSdk sdk;
  AdEventLog log(sdk);
  auto banner = MakeBanner(sdk, log);
  banner->Load({});
  sdk.Advance(0.5);
  EXPECT_TRUE(banner->IsLoaded());
  // This second load starts at 0.5 s and would finish at 1.0 s. Destroy comes first, and the clock
  // then runs to 1.5 s to show that nothing more is delivered.
  banner->Load({});
  banner->Destroy();
  EXPECT_TRUE(banner->IsDestroyed());
  EXPECT_FALSE(banner->IsLoaded());
  sdk.Advance(1.0);
  EXPECT_EQ(log.Events(), (Events{"loaded@500"}));
  banner->Load({});
  EXPECT_TRUE(logSink_.Contains("cannot load banner 'ringbound-test-banner': it was destroyed"));
}

TEST_F(BannerAdTest, BannerDeletedWithALoadPendingIsSafe) {
  AdsSdk sdk;
  AdEventLog log(sdk);
  auto banner = MakeBanner(sdk, log);
  banner->Load({});
  // Deletes the banner without calling Destroy, so destruction alone has to keep the pending load
  // from reaching its callbacks.
  banner.reset();
  sdk.Advance(1.0);
  EXPECT_TRUE(log.Events().empty());
}

TEST_F(BannerAdTest, PositionNamesRoundTrip) {
  for (BannerPosition position :
       {BannerPosition::Top, BannerPosition::Bottom, BannerPosition::TopLeft,
        BannerPosition::TopRight, BannerPosition::BottomLeft, BannerPosition::BottomRight,
        BannerPosition::Center}) {
    EXPECT_EQ(ParseBannerPosition(BannerPositionName(position)), position);
  }
  EXPECT_EQ(BannerPositionName(BannerPosition::BottomRight), "BottomRight");
  // Parsing is case-sensitive, so the lower-case form of a valid name gives no position.
  EXPECT_FALSE(ParseBannerPosition("bottom"));
}

}  // namespace
}  // namespace rb
