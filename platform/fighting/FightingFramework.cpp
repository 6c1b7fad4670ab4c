/*
 * Moves the game between its screens, from the menus through selection and loading to the battle
 * and its aftermath, keeping at most one screen current. Menu actions write the mode and choices
 * into the live FightingConfig, then ask for a screen; the request goes through ShowScreen and
 * FadeToScreen to Switch, either at once or inside the FadeTo coroutine. While a fade runs,
 * further requests wait in a single slot. Pausing is a screen change plus a time scale of 0, so
 * leaving the pause has to clear paused_ and restore the scale as well.
 */
#include "fighting/FightingFramework.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/BattleInterface.h"
#include "fighting/BattleSession.h"
#include "fighting/FightingConfig.h"

namespace rb {
namespace {

// Not owned: the first framework to wake sets it, and only that one clears it on destruction.
FightingFramework* liveFramework = nullptr;

}  // namespace

void FightingFramework::Register(TypeRegistry& r) {
  r.Register<FightingFramework>("FightingFramework")
      .Field("firstScreen", &FightingFramework::firstScreen)
      .Field("mainMenuScreen", &FightingFramework::mainMenuScreen)
      .Field("optionsScreen", &FightingFramework::optionsScreen)
      .Field("versusModeScreen", &FightingFramework::versusModeScreen)
      .Field("characterSelectionScreen", &FightingFramework::characterSelectionScreen)
      .Field("stageSelectionScreen", &FightingFramework::stageSelectionScreen)
      .Field("storyModeOpeningScreen", &FightingFramework::storyModeOpeningScreen)
      .Field("loadingScreen", &FightingFramework::loadingScreen)
      .Field("battleInterface", &FightingFramework::battleInterface)
      .Field("battleSession", &FightingFramework::battleSession)
      .Field("pauseScreen", &FightingFramework::pauseScreen)
      .Field("gameOverScreen", &FightingFramework::gameOverScreen)
      .Field("congratulationsScreen", &FightingFramework::congratulationsScreen)
      .Field("versusModeAfterBattleScreen", &FightingFramework::versusModeAfterBattleScreen)
      .Field("fadeImage", &FightingFramework::fadeImage)
      .Field("musicSource", &FightingFramework::musicSource)
      .Field("soundSource", &FightingFramework::soundSource)
      .Action("StartStoryMode", &FightingFramework::StartStoryMode)
      .Action("StartVersusMode", &FightingFramework::StartVersusMode)
      .Action("StartTrainingMode", &FightingFramework::StartTrainingMode)
      .Action("StartPlayerVsCpu", &FightingFramework::StartPlayerVsCpu)
      .Action("StartPlayerVsPlayer", &FightingFramework::StartPlayerVsPlayer)
      .Action("GoToMainMenu", &FightingFramework::GoToMainMenu)
      .Action("GoToOptions", &FightingFramework::GoToOptions)
      .Action("StartBattle", &FightingFramework::StartBattle)
      .Action("RepeatBattle", &FightingFramework::RepeatBattle)
      .Action("Pause", &FightingFramework::Pause)
      .Action("Unpause", &FightingFramework::Unpause);
}

void FightingFramework::Awake() {
  if (liveFramework && liveFramework != this) {
    Log::Error("fighting", "a second FightingFramework on '{}' is ignored", gameObject().name());
    return;
  }
  liveFramework = this;
}

void FightingFramework::OnDisable() {
  // A fade ends with the framework's object (its sequence stops): the screens take input again.
  if (fading_) SuspendScreenInput(false);
  // Left set with no sequence running, this flag would block FixedUpdate and make FadeToScreen
  // queue each request for a fade that never ends.
  fading_ = false;
  fadeTarget_ = {};
  queued_ = {};
}

void FightingFramework::OnDestroy() {
  if (liveFramework == this) liveFramework = nullptr;
  // The time scale is global and outlives this object, so destroying a paused framework would
  // otherwise leave game time stopped.
  if (paused_) Time::SetTimeScale(1);
}

void FightingFramework::SuspendScreenInput(bool suspended) {
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->SetSuspended(suspended);
}

FightingFramework* FightingFramework::Current() { return liveFramework; }

bool FightingFramework::inTraining() {
  // Without a live config this answers false, so callers need no check of their own.
  const FightingConfig* config = FightingConfig::Current();
  return config && config->mode == FightingMode::Training;
}

bool FightingFramework::IsNetworkAddonInstalled() { return false; }

bool FightingFramework::IsMobilePlatform() {
#if defined(__ANDROID__) || defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
  return true;
#else
  return false;
#endif
}

void FightingFramework::Start() {
  const Ref<FightingScreen> screens[] = {mainMenuScreen,        optionsScreen,
                                         versusModeScreen,      characterSelectionScreen,
                                         stageSelectionScreen,  storyModeOpeningScreen,
                                         loadingScreen,         battleInterface,
                                         pauseScreen,           gameOverScreen,
                                         congratulationsScreen, versusModeAfterBattleScreen};
  // The explicit choice comes first and the main menu is the fallback. This screen is left out of
  // the loop below because Switch activates it.
  FightingScreen* first = firstScreen ? firstScreen.get() : mainMenuScreen.get();
  for (const Ref<FightingScreen>& screen : screens) {
    // Deactivated directly, without OnHide, since none of these screens has been shown through
    // Switch yet.
    if (screen && screen.get() != first) screen->gameObject().SetActive(false);
  }
  SetFade(0);
  if (first) {
    Switch(first);
  } else {
    Log::Error("fighting", "FightingFramework on '{}' has no first screen to show",
               gameObject().name());
  }
}

void FightingFramework::FixedUpdate() {
  // Kept in a local so that the presses cleared below are those of the screen that ran the step,
  // even if the step made another one current.
  FightingScreen* screen = current_.get();
  if (!screen || fading_ || !screen->isActiveAndEnabled()) return;
  screen->DoFixedUpdate();
  // The step may have switched screens; the presses it saw are spent either way.
  screen->ClearPresses();
}

FightingConfig* FightingFramework::Config(const char* what) const {
  FightingConfig* config = FightingConfig::Current();
  // `what` is the subject of the logged sentence, as in "no FightingConfig is live; story mode
  // does nothing".
  if (!config) Log::Error("fighting", "no FightingConfig is live; {} does nothing", what);
  return config;
}

void FightingFramework::StartStoryMode() {
  FightingConfig* config = Config("story mode");
  if (!config) return;
  config->mode = FightingMode::Story;
  config->player2IsCpu = true;
  // Story mode has no character selection, so the configured fighters' names are copied into the
  // choices that the battle setup looks up.
  config->player1Choice = config->player1Character.name;
  config->player2Choice = config->player2Character.name;
  ShowScreen(storyModeOpeningScreen ? storyModeOpeningScreen.get() : stageSelectionScreen.get(),
             true);
}

void FightingFramework::StartVersusMode() {
  FightingConfig* config = Config("versus mode");
  if (!config) return;
  // player2IsCpu is not touched here; StartPlayerVsCpu and StartPlayerVsPlayer set it, and they in
  // turn leave the mode alone.
  config->mode = FightingMode::Versus;
  ShowScreen(versusModeScreen.get(), true);
}

void FightingFramework::StartTrainingMode() {
  FightingConfig* config = Config("training mode");
  if (!config) return;
  config->mode = FightingMode::Training;
  config->player2IsCpu = true;
  ShowScreen(characterSelectionScreen.get(), true);
}

void FightingFramework::StartPlayerVsCpu() {
  if (FightingConfig* config = Config("player against the computer")) {
    config->player2IsCpu = true;
    ShowScreen(characterSelectionScreen.get(), true);
  }
}

void FightingFramework::StartPlayerVsPlayer() {
  if (FightingConfig* config = Config("player against player")) {
    config->player2IsCpu = false;
    ShowScreen(characterSelectionScreen.get(), true);
  }
}

void FightingFramework::ShowScreen(FightingScreen* screen, bool fade) {
  const FightingConfig* config = FightingConfig::Current();
  // A duration of 0 means an immediate switch, which is also what a missing config leads to.
  FadeToScreen(screen, fade && config ? config->screenFadeDuration : 0);
}

void FightingFramework::FadeToScreen(FightingScreen* screen, float seconds) {
  if (!screen) {
    Log::Error("fighting",
               "FightingFramework: a screen asked for is not set in the scene; the "
               "current screen stays");
    return;
  }
  if (fading_) {
    // The fade under way finishes first; then the latest other screen asked for follows, so a
    // choice made on the screen fading in is not lost. Asking again for the screen being faded
    // to changes nothing.
    if (screen != fadeTarget_.get()) queued_ = {screen, seconds};
    return;
  }
  // A fade needs a positive length, because FadeTo divides by it, an image to draw, and an active
  // component to run the coroutine. Lacking one of these, the screen changes at once.
  if (seconds > 0 && fadeImage && isActiveAndEnabled()) {
    StartCoroutine(FadeTo(screen, seconds));
  } else {
    Switch(screen);
  }
}

void FightingFramework::HideScreen() {
  FightingScreen* old = current_.get();
  // Cleared before OnHide runs, so code called from there already finds no current screen.
  current_ = nullptr;
  if (!old) return;
  old->OnHide();
  old->gameObject().SetActive(false);
}

void FightingFramework::Switch(FightingScreen* screen) {
  // Showing the current screen again skips the hiding, but the steps below still run, so its
  // OnShow is called once more.
  if (FightingScreen* old = current_.get(); old && old != screen) {
    old->OnHide();
    old->gameObject().SetActive(false);
  }
  current_ = screen;
  screen->gameObject().SetActive(true);
  // Drops presses gathered earlier, so that they cannot act on the newly shown screen. OnShow
  // comes last, when the screen is current and active.
  screen->ClearPresses();
  screen->OnShow();
}

void FightingFramework::SetFade(float alpha) {
  if (!fadeImage) return;
  fadeImage->color.a = alpha;
  // A fully transparent image is deactivated rather than drawn with alpha 0.
  fadeImage->gameObject().SetActive(alpha > 0);
}

float FightingFramework::FadeStep() const {
  // A pause asked for during a fade (focus lost, a pad unplugged) stops game time and waits for
  // the fade: the fade then goes on in real time.
  return paused_ ? Time::unscaledDeltaTime() : Time::deltaTime();
}

Sequence FightingFramework::FadeTo(Ref<FightingScreen> screen, float duration) {
  fading_ = true;
  // Remembered so that FadeToScreen can tell a repeated request for this screen from one for
  // another screen.
  fadeTarget_ = screen;
  // Neither screen takes a press while it fades out or in (FightingScreen gathers none either).
  SuspendScreenInput(true);
  // Out to the fade colour over the old screen, switch, then back in over the new one.
  for (float t = 0; t < duration; t += FadeStep()) {
    // With a duration of 0.25 and steps of 0.125 seconds the alpha goes 0, 0.5 and then 1 from the
    // line after the loop. The way back in takes as long again, so the whole fade lasts about
    // twice the duration.
    SetFade(t / duration);
    co_await nextFrame();
  }
  // The loop ends without drawing alpha 1, so full cover is set here to hide the switch.
  SetFade(1);
  // The target can vanish during the fade out; then the old screen stays current and fades back
  // in. fading_ is still set here, so a different screen asked for from OnShow is queued.
  if (screen) Switch(screen.get());
  for (float t = 0; t < duration; t += FadeStep()) {
    SetFade(1 - t / duration);
    co_await nextFrame();
  }
  SetFade(0);
  // Cleared before the queued request is taken up, or FadeToScreen would only queue it again.
  fading_ = false;
  fadeTarget_ = {};
  SuspendScreenInput(false);
  // The exchange empties the slot first, so the request is followed once. If fading to A while B
  // and then C are asked for, only C follows.
  if (QueuedScreen next = std::exchange(queued_, {}); next.screen) {
    FadeToScreen(next.screen.get(), next.seconds);
  }
}

void FightingFramework::GoToMainMenu(bool fade) {
  // Time must run again before the fade starts: with paused_ cleared FadeStep uses scaled time,
  // which would not advance at a scale of 0.
  if (paused_) {
    paused_ = false;
    Time::SetTimeScale(1);
  }
  ShowScreen(mainMenuScreen.get(), fade);
}

void FightingFramework::GoToOptions() { ShowScreen(optionsScreen.get(), true); }

void FightingFramework::OnCharactersChosen() {
  const FightingConfig* config = Config("the step after the character selection");
  if (!config) return;
  // Training skips the stage selection and goes straight to loading.
  if (config->mode == FightingMode::Training) {
    StartLoadingBattle(true);
  } else {
    ShowScreen(stageSelectionScreen.get(), true);
  }
}

void FightingFramework::OnStageChosen() { StartLoadingBattle(true); }

void FightingFramework::StartLoadingBattle(bool fade) { ShowScreen(loadingScreen.get(), fade); }

BattleView FightingFramework::OpeningView(const FightingConfig& config) {
  BattleView view;
  const std::string* names[2] = {&config.player1Choice, &config.player2Choice};
  const CharacterEntry* configured[2] = {&config.player1Character, &config.player2Character};
  for (int side = 0; side < 2; ++side) {
    const CharacterEntry* entry = config.FindCharacter(*names[side]);
    // An empty or unknown choice falls back to the configured fighter of that side, so `entry` is
    // not null from here on.
    if (!entry) entry = configured[side];
    FighterView& f = view.fighters[static_cast<size_t>(side)];
    f.name = entry->name;
    f.life = f.maxLife = entry->lifePoints;
    f.gauge = 0;
    // A roster entry may have a gauge limit of 0; raising it to 1 keeps gauge divided by maxGauge
    // defined.
    f.maxGauge = std::max(entry->maxGaugePoints, 1);
  }
  view.timeLeft = config.roundTimer;
  view.round = 1;
  view.announcement = "Round 1";
  return view;
}

void FightingFramework::StartBattle() {
  const FightingConfig* config = Config("starting the battle");
  if (!config || !battleInterface) {
    if (config) Log::Error("fighting", "FightingFramework: no battle interface is set");
    return;
  }
  if (battleSession) {
    // The session must accept the match before the interface is shown; a refusal leads back to the
    // main menu instead of into a battle that has not begun.
    if (!battleSession->Begin(*this, *config, inTraining())) {
      GoToMainMenu(true);
      return;
    }
  } else {
    // With no session set, the interface gets a fixed picture of the first round: full life, empty
    // gauges and the whole round time.
    battleInterface->Show(OpeningView(*config));
  }
  ShowScreen(battleInterface.get(), true);
}

void FightingFramework::EndBattle(const MatchResult& result) {
  // Stored before the config check, so the result is kept even when no next screen can be chosen.
  lastResult_ = result;
  const FightingConfig* config = Config("ending the battle");
  if (!config) return;
  switch (config->mode) {
    case FightingMode::Story:
      AfterStoryBattle(result);
      break;
    case FightingMode::Versus:
      AfterVersusBattle(result);
      break;
    case FightingMode::Training:
      ShowScreen(characterSelectionScreen.get(), true);
      break;
  }
}

void FightingFramework::AfterStoryBattle(const MatchResult& result) {
  // Every result for which player1Won() is false leads to the game over screen.
  ShowScreen(result.player1Won() ? congratulationsScreen.get() : gameOverScreen.get(), true);
}

void FightingFramework::AfterVersusBattle(const MatchResult& /*result*/) {
  ShowScreen(versusModeAfterBattleScreen.get(), true);
}

void FightingFramework::ConfigureMatch(const FightingConfig& /*config*/,
                                       fighting::MatchSetup& /*setup*/) {}

int FightingFramework::MaxGaugePoints(const FightingConfig& /*config*/,
                                      const fighting::MatchSetup& /*setup*/, int /*side*/,
                                      int entryMax) {
  // The roster entry's limit is returned unchanged for either side.
  return entryMax;
}

void FightingFramework::OnRoundEnd(const fighting::BattleState& /*state*/) {}

void FightingFramework::RepeatBattle() {
  // Resumes time as GoToMainMenu does, then goes back through the loading screen with the
  // characters and stage still chosen in the config.
  if (paused_) {
    paused_ = false;
    Time::SetTimeScale(1);
  }
  StartLoadingBattle(true);
}

// Passing empty notices also wipes controller messages left from an earlier pause.
void FightingFramework::Pause() { EnterPause({}); }

void FightingFramework::AutoPause() { EnterPause({}); }

void FightingFramework::Update() {
  const std::vector<PadChange>& changes = Input::padChanges();
  if (changes.empty() || !battleInterface) return;
  // Without a session the match counts as running whenever the battle interface is current.
  const bool matchRuns =
      current_.get() == battleInterface.get() && (!battleSession || battleSession->running());
  // Pad changes in the menus are ignored, but those made during a pause still update its message.
  if (!paused_ && !matchRuns) return;
  const FightingConfig* config = FightingConfig::Current();
  const bool twoPlayers = config && !config->player2IsCpu;
  // Works on a copy of both lines, so a change to one pad keeps the other player's line. Several
  // changes to the same pad in one frame leave only the last.
  std::array<std::string, 2> notices = padNotices_;
  bool changed = false;
  for (const PadChange& change : changes) {
    // Pad N is player N; without a second human only pad 1 fights.
    if (change.pad != 1 && !(change.pad == 2 && twoPlayers)) continue;
    // The filter above lets only pads 1 and 2 through, so the index is 0 or 1.
    std::string& notice = notices[static_cast<size_t>(change.pad - 1)];
    notice = "Player " + std::to_string(change.pad) + ": controller " +
             (change.connected ? "connected" : "disconnected");
    Log::Info("fighting", "{}", notice);
    changed = true;
  }
  if (!changed) return;
  // The same pause as AutoPause's, which the player did not ask for, saying why.
  if (paused_) {
    padNotices_ = notices;
    // Counted even when the text stays the same, so a repeated notice still registers as a change.
    ++padNoticeChanges_;
  } else {
    EnterPause(notices);
  }
}

std::string FightingFramework::controllerNotice() const {
  std::string text;
  for (const std::string& notice : padNotices_) {
    if (notice.empty()) continue;
    // The line break goes only between two notices, so a single one has no blank line around it;
    // with none the result is empty.
    text += (text.empty() ? "" : "\n") + notice;
  }
  return text;
}

void FightingFramework::EnterPause(const std::array<std::string, 2>& padNotices) {
  // Pausing works only from the battle interface, and without a pause screen time is not stopped,
  // since there would be nothing on screen to resume from.
  if (paused_ || current_.get() != battleInterface.get() || !pauseScreen) return;
  padNotices_ = padNotices;
  ++padNoticeChanges_;
  // Set before the screen is asked for: if a fade is running, the pause screen waits in the queue,
  // and FadeStep needs this flag to go on in real time.
  paused_ = true;
  Time::SetTimeScale(0);
  ShowScreen(pauseScreen.get(), false);
}

void FightingFramework::Unpause() {
  // Without this check a stray call would bring up the battle interface from a menu.
  if (!paused_) return;
  paused_ = false;
  Time::SetTimeScale(1);
  ShowScreen(battleInterface.get(), false);
  // The button that closed the pause must not also act in the fight.
  if (battleSession) battleSession->SwallowHeldControls();
}

}  // namespace rb
