#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/MenuScreen.h"

namespace rb {

class TypeRegistry;

/// The versus result with the game's payout: a won match pays kWinReward coins.
class DefaultVersusModeAfterBattleScreen : public VersusModeAfterBattleScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Remembers the reward text the scene gives.
  void Awake() override;
  /// The framework's show; then a won match pays kWinReward coins, saved at once, and reads
  /// "VICTORY" (the reward text "500"), any other "BEST OF LUCK" with the scene's reward text;
  /// then the music and sounds.
  void OnShow() override;
  /// An interstitial, then the framework's repeat.
  void RepeatBattle() override;

  static constexpr int kWinReward = 500;
  /// True when player 1 won the match last decided; cleared when a battle starts.
  static bool giveReward;
  Ref<Text> rewardText;
  Ref<Text> TitleText;
  std::shared_ptr<AudioClip> onLoadSound;
  std::shared_ptr<AudioClip> music;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;

 private:
  std::string sceneRewardText_;
};

}  // namespace rb
