#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdError.h"
#include "ads/AdsSdk.h"
#include "ads/AppOpenAd.h"
#include "ads/FullScreenAd.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedAd.h"
#include "ads/TestAdUnits.h"

namespace rb {

/// Records SDK callbacks as "name@milliseconds" (simulated time of the callback) and remembers
/// whether any of them ran off the SDK's worker thread.
class AdEventLog {
 public:
  explicit AdEventLog(AdsSdk& sdk) : sdk_(sdk), worker_(sdk.WorkerThreadId()) {}

  void Add(const std::string& name) {
    const long long ms = std::llround(sdk_.Now() * 1000.0);
    std::lock_guard lock(mutex_);
    events_.push_back(name + "@" + std::to_string(ms));
    if (std::this_thread::get_id() != worker_) offWorker_ = true;
  }

  /// Registers all six handlers of `ad` (the failed-to-open one records the error code name).
  void Watch(FullScreenAd& ad) {
    ad.OnPaid([this](const AdValue& value) {
      Add("paid:" + std::to_string(value.value) + value.currencyCode);
    });
    ad.OnImpressionRecorded([this] { Add("impression"); });
    ad.OnClicked([this] { Add("clicked"); });
    ad.OnFullScreenOpened([this] { Add("opened"); });
    ad.OnFullScreenClosed([this] { Add("closed"); });
    ad.OnFullScreenFailedToOpen([this](const AdError& error) {
      Add("failed:" + std::string(AdError::CodeName(error.ErrorCode())));
    });
  }

  std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

  bool AllOnWorker() const {
    std::lock_guard lock(mutex_);
    return !offWorker_;
  }

 private:
  AdsSdk& sdk_;
  const std::thread::id worker_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  bool offWorker_ = false;
};

/// What a full-screen load delivered; filled on the worker, read after Advance.
struct LoadResult {
  bool called = false;
  std::shared_ptr<FullScreenAd> ad;
  std::optional<AdError> error;
  double at = -1.0;
};

/// Starts a load of a full-screen `format` for `adUnitId`; the result lands in the returned record.
inline std::shared_ptr<LoadResult> StartLoad(AdsSdk& sdk, AdFormat format,
                                             const std::string& adUnitId,
                                             const AdRequest& request = {}) {
  auto result = std::make_shared<LoadResult>();
  auto done = [result, &sdk](auto ad, std::optional<AdError> error) {
    result->called = true;
    result->ad = std::move(ad);
    result->error = std::move(error);
    result->at = sdk.Now();
  };
  switch (format) {
    case AdFormat::Interstitial:
      InterstitialAd::Load(sdk, adUnitId, request, done);
      break;
    case AdFormat::AppOpen:
      AppOpenAd::Load(sdk, adUnitId, request, done);
      break;
    case AdFormat::Rewarded:
      RewardedAd::Load(sdk, adUnitId, request, done);
      break;
    case AdFormat::Banner:
      ADD_FAILURE() << "banners are not full-screen ads";
      break;
  }
  return result;
}

/// Starts a load of a full-screen `format` for its test unit.
inline std::shared_ptr<LoadResult> StartLoad(AdsSdk& sdk, AdFormat format) {
  return StartLoad(sdk, format, std::string(TestAdUnits::For(format)));
}

/// Shows `ad`; a rewarded ad's reward is recorded in `log` as "reward:<type>:<amount>".
inline void ShowAd(FullScreenAd& ad, AdEventLog& log) {
  if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) {
    rewarded->Show([&log](const Reward& reward) {
      log.Add("reward:" + reward.type + ":" + std::to_string(std::lround(reward.amount)));
    });
  } else if (auto* interstitial = dynamic_cast<InterstitialAd*>(&ad)) {
    interstitial->Show();
  } else if (auto* appOpen = dynamic_cast<AppOpenAd*>(&ad)) {
    appOpen->Show();
  }
}

/// The three full-screen formats.
inline constexpr AdFormat kFullScreenFormats[] = {AdFormat::Interstitial, AdFormat::AppOpen,
                                                  AdFormat::Rewarded};

}  // namespace rb
