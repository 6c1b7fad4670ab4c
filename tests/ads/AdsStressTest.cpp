// Hammers the SDK from two host threads while its worker delivers; meant to run under
// ThreadSanitizer (scripts/tsan-ads.sh) as well as in the normal suite.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/AdsSdk.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

// Set once Destroy/RemoveListener has returned; a callback that then sees it is a late call.
struct Guard {
  // Atomic, since a host thread sets it while a callback may be reading it on the worker.
  std::atomic<bool> gone{false};
};

class AdsStressTest : public ::testing::Test {
 protected:
  // Each handler holds its own copy of `guard`, so the flag can still be read after the entry that
  // carried it is gone.
  void Watch(const std::shared_ptr<FullScreenAd>& ad, const std::shared_ptr<Guard>& guard) {
    auto hit = [this, guard] {
      delivered_.fetch_add(1);
      if (guard->gone) late_.fetch_add(1);
    };
    ad->OnFullScreenOpened(hit);
    ad->OnImpressionRecorded(hit);
    ad->OnClicked(hit);
    ad->OnFullScreenClosed(hit);
    ad->OnPaid([hit](const AdValue&) { hit(); });
    ad->OnFullScreenFailedToOpen([hit](const AdError&) { hit(); });
  }

  // The callback is generic because each format's Load passes its own ad type; a load that brings
  // no ad still counts as a delivery.
  void Load(AdFormat format) {
    auto done = [this](auto ad, std::optional<AdError>) {
      delivered_.fetch_add(1);
      if (!ad) return;
      std::lock_guard lock(mutex_);
      loaded_.push_back({ad, std::make_shared<Guard>()});
    };
    const std::string unit(TestAdUnits::For(format));
    if (format == AdFormat::Interstitial) InterstitialAd::Load(sdk_, unit, {}, done);
    if (format == AdFormat::AppOpen) AppOpenAd::Load(sdk_, unit, {}, done);
    if (format == AdFormat::Rewarded) RewardedAd::Load(sdk_, unit, {}, done);
  }

  struct Entry {
    std::shared_ptr<FullScreenAd> ad;
    std::shared_ptr<Guard> guard;
  };

  AdsSdk sdk_;
  // Guards `loaded_`, which load callbacks fill and both host threads use; the counters are atomic
  // and need no lock.
  std::mutex mutex_;
  std::vector<Entry> loaded_;
  std::atomic<int> delivered_{0};
  std::atomic<int> late_{0};
};

TEST_F(AdsStressTest, ConcurrentHostCallsNeverRaceAndNothingArrivesLate) {
  std::atomic<bool> stop{false};
  std::thread other([&] {
    std::uint32_t seed = 7;
    while (!stop) {
      seed = seed * 1664525u + 1013904223u;
      auto guard = std::make_shared<Guard>();
      const auto token = sdk_.AppStates().AddListener([this, guard](AppState) {
        delivered_.fetch_add(1);
        if (guard->gone) late_.fetch_add(1);
      });
      // Both constants above are odd, so the low bit flips every round: seed 7 gives an even
      // number first, which reports foreground, then an odd one, which reports background.
      if (seed & 1u) {
        sdk_.AppStates().ReportBackground();
      } else {
        sdk_.AppStates().ReportForeground();
      }
      sdk_.SetFill(kFullScreenFormats[seed % 3], (seed >> 3) % 4 != 0);
      sdk_.SetShowFails(kFullScreenFormats[(seed >> 5) % 3], (seed >> 7) % 5 == 0);
      sdk_.SetRewardedWatch((seed >> 9) & 1u);
      (void)sdk_.PresentedAd();
      {
        std::lock_guard lock(mutex_);
        if (!loaded_.empty()) {
          // The lock is held through Watch, because a push or pop on another thread could
          // invalidate this reference.
          const Entry& entry = loaded_[seed % loaded_.size()];
          Watch(entry.ad, entry.guard);
        }
      }
      sdk_.AppStates().RemoveListener(token);
      guard->gone = true;
      // Give the cores up between rounds: spinning straight back onto the SDK's locks, this
      // thread could keep the main one from ever getting them on a machine of few cores.
      std::this_thread::yield();
    }
  });

  std::uint32_t seed = 11;
  for (int step = 0; step < 3000; ++step) {
    seed = seed * 1103515245u + 12345u;
    Load(kFullScreenFormats[seed % 3]);
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      // Once popped, the entry is out of the other thread's reach, so the calls on it below need
      // no lock. With nothing loaded yet `entry.ad` stays null and the step shows nothing.
      if (!loaded_.empty()) {
        entry = loaded_.back();
        loaded_.pop_back();
      }
    }
    if (entry.ad) {
      Watch(entry.ad, entry.guard);
      if (auto* rewarded = dynamic_cast<RewardedAd*>(entry.ad.get())) {
        auto guard = entry.guard;
        rewarded->Show([this, guard](const Reward&) {
          delivered_.fetch_add(1);
          if (guard->gone) late_.fetch_add(1);
        });
      } else if (auto* interstitial = dynamic_cast<InterstitialAd*>(entry.ad.get())) {
        interstitial->Show();
      } else if (auto* appOpen = dynamic_cast<AppOpenAd*>(entry.ad.get())) {
        appOpen->Show();
      }
      // For one remainder in three the ad is destroyed right after Show, while its callbacks may
      // still be due.
      if ((seed >> 4) % 3 == 0) {
        entry.ad->Destroy();
        entry.guard->gone = true;
      }
    }
    if ((seed >> 6) % 7 == 0) sdk_.ClickPresentedAd();
    if ((seed >> 8) % 11 == 0) sdk_.ClosePresentedAd();
    sdk_.Advance(0.25);
  }
  stop = true;
  // Joined before the last Advance, so the other thread adds no more listeners or handlers while
  // the remaining callbacks are delivered.
  other.join();
  sdk_.Advance(30.0);
  EXPECT_EQ(late_.load(), 0);
  // Rules out an empty pass: with no callbacks delivered the late count would be zero as well.
  EXPECT_GT(delivered_.load(), 3000);
}

}  // namespace
}  // namespace rb
