#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "game/ads/RewardedAdController.h"
#include "game/career/SpinWheel.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// Turns a rewarded ad watched to the end into its payout: each offer makes its payout the one
/// code listener of the rewarded-ad controller and asks for an ad; the payout runs when the
/// reward is earned, once, and a small panel tells the player for a moment. Offers: 1000 coins,
/// the victory screen's double reward, a free turn of the wheel, the bonus arrow.
class RewardAdPanels : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  /// Becomes _instance and takes the live rewarded-ad controller.
  void Start() override;

  void _ADThousandCoins();
  void _ADUnlockDouble();
  void _ADUnlockFreSpin();
  void _ADArrowReward();

  /// Chooses the reward CheckAndGiveReward pays: 0 coins, 1 double reward, 2 free spin.
  void Rewards(int number);
  void CheckAndGiveReward();
  void FreeCoinsAdd();
  void DoubleRewards();
  void FreeSpin();
  void ArrowReward();
  void TrippleReward();
  void FreeWeapon();
  void revived();
  void SkippedAd();
  void NoAdAvailable();
  void isrewardgiven();

  /// Coins of the free-coins reward.
  static constexpr int kFreeCoins = 1000;

  Ref<GameObject> Reward;
  Ref<GameObject> Skipped;
  Ref<GameObject> Failed;
  static Ref<RewardAdPanels> _instance;
  Ref<SpinWheel> Wheel;
  Ref<RewardedAdController> RAC;
  int RewardNum = 0;

 private:
  using Payout = void (RewardAdPanels::*)();
  /// Makes `payout` the one code listener of OnReward, good for this offer's ad only, and asks
  /// for the ad.
  void Offer(Payout payout, const char* what);
  /// Shows `panel` for `duration` seconds of game time.
  Sequence ShowFor(Ref<GameObject> panel, double duration);
  /// Hides Reward after `duration` seconds.
  Sequence HideAfter(double duration);
  /// Hides Reward now and again after `duration` seconds.
  Sequence HideNowAndAfter(double duration);
  Sequence Wait(double duration);
};

}  // namespace rb
