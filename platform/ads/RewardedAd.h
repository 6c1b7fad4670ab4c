#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdError.h"
#include "ads/AdRequest.h"
#include "ads/FullScreenAd.h"
#include "ads/Reward.h"

namespace rb {

class AdsSdk;

/// A full-screen ad that grants a reward when the player watches it to the end.
class RewardedAd : public FullScreenAd {
 public:
  /// Receives the loaded ad, or the error, or (a case hosts must handle) neither.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  /// Loads an ad for `adUnitId`; `done` runs on the worker thread after the load latency.
  static void Load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                   LoadCallback done);

  /// Made by Load.
  RewardedAd(std::shared_ptr<AdNetwork> network, std::string adUnitId, std::string responseInfo);

  /// Shows the ad full screen; `onReward` runs on the worker when the countdown ends while the ad
  /// is still shown (before the paid and closed events), and never when the player leaves early.
  void Show(std::function<void(const Reward&)> onReward);
};

}  // namespace rb
