#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/MenuScreen.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The victory screen of a won career battle. Shown, it pays the battle: coins into the wallet,
/// experience into the fighter that fought, stars for the level and the next level unlocked;
/// then the victory music and sound, and an interstitial. Its controls go home, fight the same
/// battle again, or on to the level map with the following level selected. The reward add-ons
/// (the bonus arrow, the doubled reward) reach it through `instance`.
class DefaultCongratulationsScreen : public CongratulationsScreen {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
  /// The framework's show, then Pay with the time left on the clock when the battle ended.
  void OnShow() override;
  void OnCancel() override { Home(); }

  /// The main menu through a fade of kFade.
  void Home();
  /// An interstitial, then the same match's loading screen through a fade of kFade (a win pays
  /// again).
  void Restart();
  /// SelectedLevel one on, then the stage selection (the level map) through a fade of kFade.
  void Next();
  /// The doubled reward, once per showing: 1 s later the battle's RewardCoins are paid once
  /// more and the payout texts show TotalCoins, everything this showing has paid. The
  /// double-reward offer goes away once it is taken.
  void Reward2x();
  /// Counts a bonus paid on this screen (the arrow's) into TotalCoins and shows the new total.
  void AddBonus(int32_t coins);

  /// Coins for winning the level of index `levelIndex` with base reward `levelReward`.
  static int32_t CoinsFor(int32_t levelIndex, int32_t levelReward);
  /// Experience for winning the level of index `levelIndex`.
  static int32_t XpFor(int32_t levelIndex);
  /// Stars for a win with `remainingTime` seconds left: 3 above 15 s, 2 above 10 s, else 1.
  static int StarsFor(float remainingTime);

  static constexpr float kFade = 0.5f;

  std::shared_ptr<AudioClip> sound;
  std::shared_ptr<AudioClip> music;
  float delayBeforePlayingMusic = 0.1f;
  Ref<Text> rewardText;
  Ref<Text> ExtraTotalPrizeText;
  Ref<Text> xpText;
  int32_t RewardCoins = 0;
  /// At least 3 star markers.
  std::vector<Ref<GameObject>> Stars;
  /// The bonus offer, and the panel shown after it.
  Ref<GameObject> PopupPanel;
  Ref<GameObject> PaneltoActive;
  /// The offer of the doubled reward, shown again at each showing.
  Ref<GameObject> DoubleOffer;
  /// The last started victory screen.
  static Ref<DefaultCongratulationsScreen> instance;
  /// The coins this showing has paid: the battle's, the arrow's bonus, the doubled reward.
  int32_t TotalCoins = 0;

 private:
  /// Pays the battle of level index SelectedLevel won with `remainingTime` seconds left (see
  /// the class comment), saves the store, starts the music and sound and shows an interstitial.
  void Pay(float remainingTime);
  static void AddXp(int32_t xp);
  static void RecordLevel(int32_t levelIndex, int stars);
  void ShowCoins(int32_t coins);
  Sequence PayDoubleAfterWait();
  bool doublePaid_ = false;
};

}  // namespace rb
