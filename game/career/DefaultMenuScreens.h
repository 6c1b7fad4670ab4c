#pragma once
#include <memory>

#include "engine/core/Ref.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/MenuScreen.h"
#include "fighting/TimedScreen.h"

namespace rb {

class TypeRegistry;

/// The versus set-up: against the computer, a versus match against a random opponent.
class DefaultVersusModeScreen : public VersusModeScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Versus mode, reward base 200, 3 rounds of 60 s, a random roster fighter as the opponent,
  /// then the framework's battle against the computer.
  void PlayerVsCpu() override;
};

/// The pause over a battle: the banner goes when the player leaves it.
class DefaultPauseScreen : public PauseScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Closes the banner, then back to the battle.
  void Resume() override;
  /// Closes the banner and shows an interstitial, then back to the main menu (unpaused).
  void BackToMenu() override;
};

/// The game over screen of a lost career battle.
class DefaultGameOverScreen : public GameOverScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// The framework's show, the music and sounds, then an interstitial.
  void OnShow() override;
  /// The main menu through a fade of kFade.
  void Home() override;
  /// An interstitial, then the same match's loading screen through a fade of kFade.
  void Restart() override;

  static constexpr float kFade = 0.5f;
  std::shared_ptr<AudioClip> onLoadSound;
  std::shared_ptr<AudioClip> music;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
};

/// The story's opening words. In the career it comes after the level and the fighters are
/// chosen, so it shows the chosen level's card (its number, name and story) and goes on to the
/// battle's loading screen; otherwise to the stage selection.
class DefaultStoryModeOpeningScreen : public StoryModeOpeningScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// In the career: levelTitle := "LEVEL n: name", storyText := the level's story.
  void OnShow() override;
  void GoToNext() override;

  Ref<Text> levelTitle;
  Ref<Text> storyText;
};

}  // namespace rb
