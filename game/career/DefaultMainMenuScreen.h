#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

#include "fighting/MainMenuScreen.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// Ringbound's main menu on the fighting framework's: its sounds and music, the first-run
/// highlight panel, the banner ad, the online buttons (never usable: there is no network add-on)
/// and the add-coins flash.
class DefaultMainMenuScreen : public MainMenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Publishes the menu as Instance.
  void Start() override;
  void OnDestroy() override;
  /// The framework's step, then the default navigation with the menu's sounds.
  void DoFixedUpdate() override;
  /// At every showing: the first-run panel shown or hidden, a banner asked for, the framework's
  /// show, the first option highlighted, music and load sound after delayBeforePlayingMusic
  /// (earlier effects stopped first when asked), the online buttons' state.
  void OnShow() override;

  /// Fighters: the fighter shop, which is the career's character selection without its start
  /// control (buy, upgrade, customize, then back to the menu).
  void GoToFightersScreen();
  /// Versus: its match (reward base 200, rounds of 60 s, 3 rounds), then the framework's versus
  /// mode and screen.
  void GoToVersusModeScreen() override;
  /// Training: its match (no reward, rounds of 60 s, 3 rounds), then the framework's training
  /// mode.
  void GoToTrainingModeScreen() override;

  /// The match versus and training set up: reward base `reward`, kRounds rounds of kRoundSeconds.
  static void SetUpMatch(int reward);
  static constexpr int kVersusReward = 200;
  static constexpr float kRoundSeconds = 60;
  static constexpr int kRounds = 3;

  /// AddCash(1000).
  void Add1000Coins();
  /// Pays `value` coins through the wallet and flashes cashAdded for 0.8 s (0.3 s, then 0.5 s);
  /// the run ends 0.2 s later. Several may run at once.
  void AddCash(int value);

  std::shared_ptr<AudioClip> onLoadSound;
  std::shared_ptr<AudioClip> music;
  std::shared_ptr<AudioClip> selectSound;
  std::shared_ptr<AudioClip> cancelSound;
  std::shared_ptr<AudioClip> moveCursorSound;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  Ref<Button> buttonNetwork;
  Ref<Button> buttonBluetooth;
  /// The live menu, or empty.
  static Ref<DefaultMainMenuScreen> Instance;
  /// Shown while the store does not say "played" = 1, when showpanel is set.
  Ref<GameObject> highlightpanel;
  bool showpanel = false;
  /// Flashed while coins are added.
  Ref<GameObject> cashAdded;

  /// The store key that says the player has played before.
  static constexpr const char* kPlayedKey = "played";

 private:
  /// Asks the ads manager for a banner unless one is up.
  void RequestBanner();
  Sequence AddCashSequence(int value);
};

}  // namespace rb
