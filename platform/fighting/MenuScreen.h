#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/FightingScreen.h"

namespace rb {

class TypeRegistry;

/// A screen of buttons: highlights its first option when shown (after focusDelay) and runs the
/// default option navigation with its three sounds every fixed step.
class MenuScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  void OnShow() override;
  void DoFixedUpdate() override;

  /// Seconds of game time before the first option takes the focus; until then a confirm press
  /// acts on nothing. Screens shown straight after a fight set it, so that buttons mashed for
  /// the fight (the gamepad's A is a punch there) do not choose an option.
  float focusDelay = 0;
  std::shared_ptr<AudioClip> moveCursorSound;
  std::shared_ptr<AudioClip> selectSound;
  std::shared_ptr<AudioClip> cancelSound;
};

/// Versus set-up: the computer's difficulty (the config's cpuDifficulty), then against the
/// computer or another player. Left and right on the focused difficulty selector step it; a
/// press moves to the next one, round to Easy after Expert.
class VersusModeScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// The first option highlighted and the config's difficulty shown.
  void OnShow() override;
  /// The menu's navigation, then left / right on the focused difficulty selector.
  void DoFixedUpdate() override;
  void OnCancel() override { GoBack(); }
  /// Sets the config's difficulty (0 Easy ... 3 Expert, clamped) and shows it.
  void SetCpuDifficulty(int index);
  /// The next difficulty, Easy after Expert.
  void NextCpuDifficulty();
  virtual void PlayerVsCpu();
  virtual void PlayerVsPlayer();
  virtual void GoBack();

  /// The difficulty selector's button and the name it shows.
  Ref<Button> difficultyButton;
  Ref<Text> difficultyLabel;

 private:
  void ShowDifficulty();
};

/// Settings, reached from the main menu or from the pause over a battle. Over a paused battle
/// game time stands still, so its step runs every frame instead of every fixed step.
class OptionsScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Gathers the presses; while the framework is paused, also runs the step and clears them.
  void Update() override;
  void OnCancel() override { GoBack(); }
  /// To the pause screen when opened from it, else to the main menu.
  virtual void GoBack();
  /// Set while the screen was opened from the pause screen: Back returns there.
  bool returnToPause = false;
};

/// Over a paused battle. Game time stands still while it shows, so there are no fixed steps:
/// Cancel (resume) is read every frame instead, from the frame after the screen was shown (the
/// Cancel that came back from the settings must not also resume), and an option is always
/// selected.
class PauseScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// The first option highlighted; remembers the frame.
  void OnShow() override;
  void Update() override;
  virtual void Resume();
  virtual void BackToMenu();
  /// The settings screen, whose Back comes back here.
  virtual void OpenSettings();
  /// Shows the framework's controllerNotice (which pad a player lost or got back); optional.
  Ref<Text> controllerNotice;

 private:
  void ShowControllerNotice();
  std::uint64_t shownFrame_ = 0;
  std::uint64_t noticeShown_ = 0;  // the framework's controllerNoticeChanges shown
};

/// A lost story battle.
class GameOverScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  void OnCancel() override { Home(); }
  virtual void Home();
  /// The same battle again.
  virtual void Restart();
};

/// A won story battle.
class CongratulationsScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  void OnCancel() override { Continue(); }
  virtual void Continue();
};

/// The result of a versus match.
class VersusModeAfterBattleScreen : public MenuScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Fills the result text from the config.
  void OnShow() override;
  void OnCancel() override { BackToMenu(); }
  virtual void RepeatBattle();
  virtual void BackToMenu();
  Ref<Text> resultText;
};

}  // namespace rb
