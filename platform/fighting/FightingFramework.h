#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"

#include "fighting/BattleView.h"
#include "fighting/FightingScreen.h"
#include "fighting/MatchResult.h"

namespace rb {

namespace fighting {
struct BattleState;
struct MatchSetup;
}  // namespace fighting

class BattleInterface;
class BattleSession;
class FightingConfig;
class TypeRegistry;

/// Owns the flow between the fighting screens: which one is shown, the fade between them, the
/// modes (story, versus, training), the battle's start, pause and end. One per scene, on an
/// object that stays active; screens reach it through Current().
///
/// Every step is virtual, so a game can subclass the framework to add behaviour before handing
/// on; the screens' own steps are virtual too.
///
///   story:    StartStoryMode → story opening → stage selection → loading → battle →
///   AfterStoryBattle versus:   StartVersusMode → versus screen → StartPlayerVsCpu /
///   StartPlayerVsPlayer →
///             character selection → (0.8 s) stage selection → loading → battle → result screen
///   training: StartTrainingMode → character selection → loading → battle (training flag)
class FightingFramework : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Awake() override;
  /// Hides every screen but the first and shows it.
  void Start() override;
  /// The screen loop: the current screen's DoFixedUpdate, then its presses are cleared.
  void FixedUpdate() override;
  /// Watches the pads: a pad a player fights with (pad 1; pad 2 when two play) plugged in or out
  /// while a match runs pauses it as AutoPause does (no ad), and the pause screen says which
  /// player's pad it was (controllerNotice); the player resumes when ready, with the pad back or
  /// without.
  void Update() override;
  /// Ends a fade under way (its sequence stops with the object).
  void OnDisable() override;
  void OnDestroy() override;

  /// The live framework, or null.
  static FightingFramework* Current();
  /// The framework ships without a network add-on, so online play is never offered.
  static bool IsNetworkAddonInstalled();
  /// True on phones and tablets.
  static bool IsMobilePlatform();

  // Modes.
  virtual void StartStoryMode();
  virtual void StartVersusMode();
  virtual void StartTrainingMode();
  /// Versus against the computer / another player on this machine: to the character selection.
  virtual void StartPlayerVsCpu();
  virtual void StartPlayerVsPlayer();

  // Steps between screens.
  /// Hides the current screen and shows `screen`, through a fade of the config's
  /// screenFadeDuration when `fade` is set (and a fade image exists). While a fade runs, no
  /// screen takes a press (neither the UI's buttons nor WasPressed).
  virtual void ShowScreen(FightingScreen* screen, bool fade);
  /// Hides the current screen and shows `screen` through a fade of `seconds` (at once for 0 or
  /// without a fade image).
  virtual void FadeToScreen(FightingScreen* screen, float seconds);
  /// Hides the current screen (its OnHide, then its object) and leaves none shown, for a game
  /// screen outside the framework that takes over from it (the customization); ShowScreen brings
  /// a screen back.
  virtual void HideScreen();
  virtual void GoToMainMenu(bool fade);
  virtual void GoToOptions();
  /// Both fighters are chosen: the stage selection, or straight to loading in training.
  virtual void OnCharactersChosen();
  /// The stage is chosen: the loading screen.
  virtual void OnStageChosen();
  virtual void StartLoadingBattle(bool fade);
  /// The loading screen is done: the battle interface, with the battle session's match when
  /// there is one (back to the main menu when its content cannot be read), else the opening
  /// state from the config.
  virtual void StartBattle();
  /// The match is over (the battle session hands its result here): keeps the result for the
  /// after-battle screens (lastResult) and goes on to the after-battle step of the mode.
  virtual void EndBattle(const MatchResult& result);
  /// After a story battle: the congratulations screen on a win, the game over screen on a loss.
  virtual void AfterStoryBattle(const MatchResult& result);
  /// After a versus battle: the versus result screen.
  virtual void AfterVersusBattle(const MatchResult& result);
  /// The battle session's match is set up from the config and about to start: a game changes
  /// the sides' starting life and damage here. The framework keeps the set-up as it is.
  virtual void ConfigureMatch(const FightingConfig& config, fighting::MatchSetup& setup);
  /// After ConfigureMatch: the gauge points at which side `side`'s bar is full. `entryMax` is the
  /// roster entry's maxGaugePoints (the content's own gaugeMax for a fighter the roster does not
  /// list), which the framework keeps. Whatever the number, the gauge fills at the content's
  /// pace: each gain is the same share of the bar.
  virtual int MaxGaugePoints(const FightingConfig& config, const fighting::MatchSetup& setup,
                             int side, int entryMax);
  /// A round of the battle session's match has just ended (`state` shows the rounds won).
  virtual void OnRoundEnd(const fighting::BattleState& state);
  /// Fights the same match again (same fighters and stage).
  virtual void RepeatBattle();
  /// The player asks for the pause: stops game time and shows the pause screen over the battle.
  virtual void Pause();
  /// The same pause, which the player did not ask for (the window lost the focus): a game adds
  /// nothing of its own to it (no ad).
  virtual void AutoPause();
  /// Back to the battle with game time running.
  virtual void Unpause();

  /// True while something of the game's covers the whole screen (a full-screen ad): no battle
  /// time passes and no input reaches a battle. Nothing covers the framework's own screens.
  virtual bool IsCovered() const { return false; }

  /// What the pause says about the players' pads since it began: "Player 2: controller
  /// disconnected", "Player 1: controller connected", a line per player; empty when nothing
  /// changed.
  std::string controllerNotice() const;
  /// Counts the changes of controllerNotice, so a screen showing it knows when to read it again.
  std::uint64_t controllerNoticeChanges() const { return padNoticeChanges_; }

  /// The screen shown now, or null.
  FightingScreen* currentScreen() const { return current_.get(); }
  bool isPaused() const { return paused_; }
  bool isFading() const { return fading_; }
  /// How the last match ended (a draw with nothing won before the first).
  const MatchResult& lastResult() const { return lastResult_; }
  /// True while the config's mode is training: the battle's player 2 is a dummy.
  static bool inTraining();
  /// What a battle looks like before its first step, from the config: full life, empty gauges,
  /// the round timer, no rounds won, the first round's announcement.
  static BattleView OpeningView(const FightingConfig& config);

  Ref<FightingScreen> firstScreen;
  Ref<FightingScreen> mainMenuScreen;
  Ref<FightingScreen> optionsScreen;
  Ref<FightingScreen> versusModeScreen;
  Ref<FightingScreen> characterSelectionScreen;
  Ref<FightingScreen> stageSelectionScreen;
  Ref<FightingScreen> storyModeOpeningScreen;
  Ref<FightingScreen> loadingScreen;
  Ref<BattleInterface> battleInterface;
  /// Runs the match while the battle interface shows; optional.
  Ref<BattleSession> battleSession;
  Ref<FightingScreen> pauseScreen;
  Ref<FightingScreen> gameOverScreen;
  Ref<FightingScreen> congratulationsScreen;
  Ref<FightingScreen> versusModeAfterBattleScreen;
  /// Full-screen image faded in and out between screens; optional.
  Ref<Image> fadeImage;
  /// Where the screens' music and sound effects play; optional.
  Ref<AudioSource> musicSource;
  Ref<AudioSource> soundSource;

 private:
  FightingConfig* Config(const char* what) const;
  void Switch(FightingScreen* screen);
  void SetFade(float alpha);
  /// Pauses a running battle, the pause saying `padNotices` (each player's, for controllerNotice).
  void EnterPause(const std::array<std::string, 2>& padNotices);
  static void SuspendScreenInput(bool suspended);
  Sequence FadeTo(Ref<FightingScreen> screen, float duration);
  /// How far a fade moves this frame: game time, or real time while the game is paused.
  float FadeStep() const;
  Ref<FightingScreen> current_;
  MatchResult lastResult_;
  bool paused_ = false;
  bool fading_ = false;
  /// Where the fade under way goes, and the screen asked for while it runs.
  struct QueuedScreen {
    Ref<FightingScreen> screen;
    float seconds = 0;
  };
  Ref<FightingScreen> fadeTarget_;
  QueuedScreen queued_;
  std::array<std::string, 2> padNotices_;  // each player's, for controllerNotice
  std::uint64_t padNoticeChanges_ = 0;
};

}  // namespace rb
