#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/career/EasingCurve.h"
#include "game/career/RG_Reward.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The wheel of fortune: draws a prize by weight, turns about its own z axis for 3 to 8 whole
/// turns along an easing curve picked at random, stops exactly on the prize drawn, shows it in a
/// panel and credits it to the store (coins through the wallet).
class SpinWheel : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  /// Fills the wheel's pictures and labels, works out the angle between prizes and the draw list.
  void Start() override;
  /// A turn cut short (the panel closed under it) stops on its prize and pays it at once, so a
  /// drawn prize, and the coins of a paid spin, are never lost.
  void OnDisable() override;

  /// Starts a spin: 0 free, 1 paid (100 coins, refused without them). Ignored while turning.
  void Spin(int kind);
  /// Puts the prize panel away.
  void CloseRewardPanel();
  /// Draws a prize index by weight and logs it; -1 when no prize can be drawn.
  int Draw();

  /// The coins a paid spin costs.
  static constexpr int kPaidSpinCoins = 100;

  std::vector<RG_Reward> prize;
  std::vector<EasingCurve> animationCurves;
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;
  std::vector<Ref<Image>> _rewardSprites;
  std::vector<Ref<Text>> _rewardTexts;
  Ref<GameObject> rewardPanel;
  Ref<Image> rewardPanelsprite;
  Ref<Text> rewardPaneltext;
  std::vector<int> _probabilityList;
  /// Shown for a moment when a paid spin is refused for want of coins.
  Ref<GameObject> noCoinsPanel;

 private:
  Sequence Turn(float duration, float target);
  Sequence ShowNoCoins();
  /// Puts the wheel on the target angle, ends the turn and pays the prize.
  void Finish();
  void PayPrize();
  float target_ = 0;
};

}  // namespace rb
