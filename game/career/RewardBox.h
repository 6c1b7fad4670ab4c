#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The reward chest: switched on with a kind (1 coins, 0 experience) and an amount, it counts
/// the amount up from 0 in shrinking steps, then pays it (coins through the wallet, experience
/// into "Xp"), saves once and shows its OK button, focused. The caller may set the kind and amount
/// just after switching it on: they are read at the end of that frame.
class RewardBox : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Starts the opening sequence.
  void OnEnable() override;
  /// Switched off before the count ended (the menu went away, the game quit): the amount is paid
  /// at once, since whoever opened the chest has already marked the reward as taken.
  void OnDisable() override;

  /// Switches the chest off (the OK button).
  void OK();
  /// Shows the coin card and counts the coins in.
  void GiveCash();
  /// Shows the experience card and counts the experience in.
  void GiveXP();

  /// The step of the count when `remaining` is still to go: 1000 over 5000, 500 over 2000,
  /// 100 over 1000, 50 over 500, 20 over 100, 10 over 10, else 1.
  static int CountStep(int remaining);

  int mRewardType = 1;
  Ref<GameObject> CoinsCard;
  Ref<GameObject> XpCard;
  Ref<Text> cardsFoundText;
  Ref<Text> TotalCashText;
  int Cashtogive = 0;
  Ref<GameObject> OkBtn;

  static constexpr int kCoins = 1;
  static constexpr int kXp = 0;

 private:
  Sequence Open();
  Sequence Count(bool coins);
  /// Adds the counted amount to the coins (through the wallet) or to the experience read when the
  /// count began, and saves.
  void Pay();

  // Set while a count runs and its amount is not yet paid.
  bool pending_ = false;
  bool pendingCoins_ = false;
  int pendingTotal_ = 0;
  int pendingAmount_ = 0;
};

}  // namespace rb
