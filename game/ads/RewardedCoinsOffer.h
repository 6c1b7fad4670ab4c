#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// A menu offer: watch a rewarded ad, earn coins. The coins are paid through the wallet only when
/// the rewarded-ad controller reports the reward as earned.
class RewardedCoinsOffer : public Behaviour {
 public:
  /// Registers the class, its editor field and its control action.
  static void Register(TypeRegistry& registry);

  /// Makes the coin payout the one code listener of the controller's OnReward and asks for an ad;
  /// does nothing while an ads dialog is up.
  void ShowRewardedAd();

  /// Coins paid for one rewarded ad watched to the end.
  int coins = 100;
};

}  // namespace rb
