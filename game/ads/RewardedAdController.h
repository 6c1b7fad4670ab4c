#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

#include "ads/AdError.h"
#include "ads/Reward.h"
#include "ads/RewardedAd.h"
#include "ads/TestAdUnits.h"

namespace rb {

class TypeRegistry;

/// Loads and shows rewarded ads and turns a reward earned into one OnReward event, raised when the
/// player closes the ad; shows a panel when no ad was ready or when the player left the ad before
/// the reward. One lives in each scene
/// that offers rewarded ads; the first live one is _instance. The no-ads flag does not apply.
class RewardedAdController : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  /// Becomes _instance when no live controller holds it.
  void Awake() override;
  /// Loads an ad unless told to wait for the ads manager.
  void Start() override;

  /// Releases the loaded ad, if any, and starts loading a new one.
  void LoadAd();
  /// Shows the loaded ad, or shows AdNotAvailablePanel and starts a load. A skip check still
  /// pending for the previous ad is dropped: the new ad's result is the one that counts.
  void ShowAd();
  /// Releases the loaded ad, if any.
  void DestroyAd();
  /// Shows AdSkippedPanel when the reward of the last show was not earned.
  void CHECKSKIPPED();
  /// Writes the loaded ad's response information to the log.
  void LogResponseInfo();

  /// Production ad unit (scene setting); registered as "_RewardedAdId".
  std::string RewardedAdId{TestAdUnits::kRewarded};
  /// The SDK's test ad unit for rewarded ads.
  std::string testRewardedId{TestAdUnits::kRewarded};
  /// The loaded ad, or empty.
  std::shared_ptr<RewardedAd> _rewardedAd;
  /// Raised, at most once per show, when the player has earned the reward.
  EventList OnReward;
  /// Raised when a rewarded ad fails to open.
  EventList OnAdFailed;
  /// Shown when the player left the ad before the reward.
  Ref<GameObject> AdSkippedPanel;
  /// Shown when no ad was ready.
  Ref<GameObject> AdNotAvailablePanel;
  /// Do not load at start; the ads manager asks once the SDK is ready.
  bool shouldWaitBeforeLoading = false;
  /// The live controller that the ads manager and the reward offers use.
  static Ref<RewardedAdController> _instance;
  /// The reward (or the paid event) arrived since the last ShowAd.
  bool userEarned = false;

 private:
  /// Raises OnReward for a reward earned on the ad that just closed.
  void PayReward(const Reward& reward);

  void OnAdLoaded(const std::shared_ptr<RewardedAd>& ad, const std::optional<AdError>& error);
  void OnRewardEarned(const Reward& reward);
  void RegisterEventHandlers(RewardedAd& ad);

  // The reward the SDK reported for the ad on screen. It is paid when the player closes the ad,
  // which tells them to close it to collect the reward.
  std::optional<Reward> earned_;
};

}  // namespace rb
