/*
 * Tests AdsSdk as a whole: initialization finishes on the worker after the profile's latency, two
 * instances share no clock, thread or settings, and destroying an instance drops what is pending.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsSdk.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

using Events = std::vector<std::string>;

TEST(AdsSdkTest, InitializeCompletesOnTheWorkerAfterTheProfileLatency) {
  AdsSdk sdk(*AdsProfile::Named("slow"));
  AdEventLog log(sdk);
  sdk.Initialize([&log] { log.Add("ready"); });
  sdk.Initialize(nullptr);  // a host that does not care about completion
  // The "slow" profile takes 3 s to initialize, so 2.9 s is just short and the next 0.1 s
  // completes it.
  sdk.Advance(2.9);
  EXPECT_TRUE(log.Events().empty());
  sdk.Advance(0.1);
  EXPECT_EQ(log.Events(), (Events{"ready@3000"}));
  EXPECT_TRUE(log.AllOnWorker());
  EXPECT_NE(sdk.WorkerThreadId(), std::this_thread::get_id());
}

TEST(AdsSdkTest, EachSdkHasItsOwnClockWorkerAndOverrides) {
  AdsSdk first;
  AdsSdk second;
  // The override must reach only this instance's profile, although both began with the same
  // defaults.
  first.SetFill(AdFormat::Interstitial, false);
  first.Advance(2.0);
  EXPECT_DOUBLE_EQ(first.Now(), 2.0);
  EXPECT_DOUBLE_EQ(second.Now(), 0.0);
  EXPECT_NE(first.WorkerThreadId(), second.WorkerThreadId());
  EXPECT_EQ(first.Profile().Format(AdFormat::Interstitial).fill, AdFormatProfile::Fill::NoFill);
  EXPECT_EQ(second.Profile().Format(AdFormat::Interstitial).fill, AdFormatProfile::Fill::Ad);
}

TEST(AdsSdkTest, ShutdownDropsPendingEventsAndCallsNoListener) {
  std::atomic<int> calls{0};
  std::shared_ptr<LoadResult> pending;
  {
    AdsSdk sdk;
    sdk.Initialize([&calls] { ++calls; });
    sdk.AppStates().AddListener([&calls](AppState) { ++calls; });
    // The load callback holds a second reference to this record, so a count of 1 after the scope
    // proves the callback was destroyed.
    pending = StartLoad(sdk, AdFormat::Rewarded);
    sdk.Advance(0.05);  // nothing is due yet
  }
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(pending->called);
  EXPECT_EQ(pending.use_count(), 1);  // the dropped load released its callback
}

}  // namespace
}  // namespace rb
