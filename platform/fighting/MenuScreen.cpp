/*
 * Runs the button screens that stand around a battle: versus set-up, settings, pause, and the
 * screens after a fight. They share MenuScreen's focus on showing and its navigation step, and
 * their actions end in calls on the framework, which changes screens or starts battles. Two of
 * them also override Update, because a paused battle has no fixed steps to drive their input. The
 * settings screen serves both the main menu and the pause, and returnToPause carries the way back
 * between OpenSettings and GoBack.
 */
#include "fighting/MenuScreen.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

namespace rb {

void MenuScreen::Register(TypeRegistry& r) {
  r.Register<MenuScreen>("MenuScreen")
      .Inherit<FightingScreen>()
      .Field("focusDelay", &MenuScreen::focusDelay)
      .Field("moveCursorSound", &MenuScreen::moveCursorSound)
      .Field("selectSound", &MenuScreen::selectSound)
      .Field("cancelSound", &MenuScreen::cancelSound);
}

// With a delay, the selection is cleared first, so a confirm press has nothing to act on until the
// delayed call highlights an option.
void MenuScreen::OnShow() {
  if (focusDelay <= 0) {
    HighlightOption(true);
    return;
  }
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->Select(nullptr);
  DelayedAction(focusDelay, [this] {
    // The screen may have been hidden during the delay; highlighting then would take the focus
    // away from the screen now showing.
    if (isActiveAndEnabled()) HighlightOption(true);
  });
}

void MenuScreen::DoFixedUpdate() { DefaultNavigation(moveCursorSound, selectSound, cancelSound); }

void VersusModeScreen::Register(TypeRegistry& r) {
  r.Register<VersusModeScreen>("VersusModeScreen")
      .Inherit<MenuScreen>()
      .Field("difficultyButton", &VersusModeScreen::difficultyButton)
      .Field("difficultyLabel", &VersusModeScreen::difficultyLabel)
      .Action("SetCpuDifficulty", &VersusModeScreen::SetCpuDifficulty)
      .Action("NextCpuDifficulty", &VersusModeScreen::NextCpuDifficulty)
      .Action("PlayerVsCpu", &VersusModeScreen::PlayerVsCpu)
      .Action("PlayerVsPlayer", &VersusModeScreen::PlayerVsPlayer)
      .Action("GoBack", &VersusModeScreen::GoBack);
}

void VersusModeScreen::OnShow() {
  MenuScreen::OnShow();
  ShowDifficulty();
}

// The base step runs first, so the selection tested here is the one left after this step's cursor
// movement.
void VersusModeScreen::DoFixedUpdate() {
  MenuScreen::DoFixedUpdate();
  const UiEventSystem* ui = UiEventSystem::Current();
  if (!difficultyButton || !ui || ui->selected() != difficultyButton.get()) return;
  const FightingConfig* config = FightingConfig::Current();
  if (!config) return;
  // Read once for both presses: with Left and Right in the same step at level 1, the first call
  // sets 0 and the second sets 2.
  const int current = static_cast<int>(config->cpuDifficulty);
  if (WasPressed("Left")) SetCpuDifficulty(current - 1);
  if (WasPressed("Right")) SetCpuDifficulty(current + 1);
}

void VersusModeScreen::SetCpuDifficulty(int index) {
  FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("fighting", "no FightingConfig is live; the CPU difficulty stays");
    return;
  }
  // Taken from the enum's name table, so the limit follows when a level is added. With four levels
  // kLast is 3: stepping left from 0 asks for -1 and stays at 0, stepping right from 3 asks for 4
  // and stays at 3.
  constexpr int kLast = static_cast<int>(EnumNames<CpuDifficulty>::names.size()) - 1;
  config->cpuDifficulty = static_cast<CpuDifficulty>(std::clamp(index, 0, kLast));
  ShowDifficulty();
}

// Wraps before calling SetCpuDifficulty, whose clamp would otherwise hold the last level: with
// four levels, 3 becomes (3 + 1) % 4 = 0.
void VersusModeScreen::NextCpuDifficulty() {
  const FightingConfig* config = FightingConfig::Current();
  if (!config) return;
  const int count = static_cast<int>(EnumNames<CpuDifficulty>::names.size());
  SetCpuDifficulty((static_cast<int>(config->cpuDifficulty) + 1) % count);
}

// The level indexes the name table without a check, so the config must hold a value within the
// enum. The label is optional.
void VersusModeScreen::ShowDifficulty() {
  const FightingConfig* config = FightingConfig::Current();
  if (!difficultyLabel || !config) return;
  difficultyLabel->SetText(
      fmt::format("CPU level  <  {}  >",
                  EnumNames<CpuDifficulty>::names[static_cast<int>(config->cpuDifficulty)]));
}

void VersusModeScreen::PlayerVsCpu() {
  if (FightingFramework* f = Framework("player against the computer")) f->StartPlayerVsCpu();
}

void VersusModeScreen::PlayerVsPlayer() {
  if (FightingFramework* f = Framework("player against player")) f->StartPlayerVsPlayer();
}

void VersusModeScreen::GoBack() {
  if (FightingFramework* f = Framework("going back")) f->GoToMainMenu(true);
}

void OptionsScreen::Register(TypeRegistry& r) {
  r.Register<OptionsScreen>("OptionsScreen")
      .Inherit<MenuScreen>()
      .Field("returnToPause", &OptionsScreen::returnToPause)
      .Action("GoBack", &OptionsScreen::GoBack);
}

// While paused, this runs the step itself and then clears the presses, so that the next frame does
// not act on them again. Unpaused, it leaves both to the fixed steps.
void OptionsScreen::Update() {
  MenuScreen::Update();
  const FightingFramework* framework = FightingFramework::Current();
  if (!framework || !framework->isPaused()) return;
  DoFixedUpdate();
  ClearPresses();
}

void OptionsScreen::GoBack() {
  FightingFramework* f = Framework("going back");
  if (!f) return;
  if (returnToPause) {
    // Cleared before leaving, so that a later visit from the main menu does not return to the
    // pause screen.
    returnToPause = false;
    f->ShowScreen(f->pauseScreen.get(), false);
    return;
  }
  f->GoToMainMenu(true);
}

void PauseScreen::Register(TypeRegistry& r) {
  r.Register<PauseScreen>("PauseScreen")
      .Inherit<MenuScreen>()
      .Field("controllerNotice", &PauseScreen::controllerNotice)
      .Action("Resume", &PauseScreen::Resume)
      .Action("BackToMenu", &PauseScreen::BackToMenu)
      .Action("OpenSettings", &PauseScreen::OpenSettings);
}

// The frame number is what lets Update ignore input on the frame the screen appears.
void PauseScreen::OnShow() {
  MenuScreen::OnShow();
  shownFrame_ = Time::frameCount();
  ShowControllerNotice();
}

void PauseScreen::ShowControllerNotice() {
  const FightingFramework* framework = FightingFramework::Current();
  if (!controllerNotice || !framework) return;
  // Remembering the change count lets Update rewrite the text only when the framework's notice has
  // changed.
  noticeShown_ = framework->controllerNoticeChanges();
  controllerNotice->SetText(framework->controllerNotice());
}

// The order matters: the notice is refreshed even on the frame of showing, while input waits for
// the next one. The selection is restored before the base update, so an option is in place when
// the presses are handled.
void PauseScreen::Update() {
  // A pad can come back (or go) while the pause shows.
  const FightingFramework* framework = FightingFramework::Current();
  if (framework && framework->controllerNoticeChanges() != noticeShown_) ShowControllerNotice();
  if (Time::frameCount() == shownFrame_) return;
  // The Cancel that came back from the settings also cleared the UI's selection.
  if (const UiEventSystem* ui = UiEventSystem::Current(); ui && !ui->selected()) {
    HighlightOption(false);
  }
  FightingScreen::Update();
  if (WasPressed("Cancel") || WasPressed("Pause")) {
    // Cleared before resuming, so that the press that closes the pause is not read a second time.
    ClearPresses();
    PlaySound(cancelSound, 0);
    Resume();
  }
}

void PauseScreen::Resume() {
  if (FightingFramework* f = Framework("resuming")) f->Unpause();
}

void PauseScreen::OpenSettings() {
  FightingFramework* f = Framework("opening the settings");
  if (!f) return;
  // The cast gives null both when no options screen is set and when it is of another type, so the
  // one check covers both.
  auto* options = dynamic_cast<OptionsScreen*>(f->optionsScreen.get());
  if (!options) {
    Log::Error("fighting", "screen '{}': the framework's options screen is not an OptionsScreen",
               gameObject().name());
    return;
  }
  // Set before the screen is shown and only once the cast has succeeded; OptionsScreen::GoBack
  // reads it and clears it.
  options->returnToPause = true;
  f->ShowScreen(options, false);
}

void PauseScreen::BackToMenu() {
  if (FightingFramework* f = Framework("leaving the battle")) f->GoToMainMenu(true);
}

void GameOverScreen::Register(TypeRegistry& r) {
  r.Register<GameOverScreen>("GameOverScreen")
      .Inherit<MenuScreen>()
      .Action("Home", &GameOverScreen::Home)
      .Action("Restart", &GameOverScreen::Restart);
}

void GameOverScreen::Home() {
  if (FightingFramework* f = Framework("going home")) f->GoToMainMenu(true);
}

void GameOverScreen::Restart() {
  if (FightingFramework* f = Framework("restarting")) f->RepeatBattle();
}

void CongratulationsScreen::Register(TypeRegistry& r) {
  r.Register<CongratulationsScreen>("CongratulationsScreen")
      .Inherit<MenuScreen>()
      .Action("Continue", &CongratulationsScreen::Continue);
}

void CongratulationsScreen::Continue() {
  if (FightingFramework* f = Framework("going on")) f->GoToMainMenu(true);
}

void VersusModeAfterBattleScreen::Register(TypeRegistry& r) {
  r.Register<VersusModeAfterBattleScreen>("VersusModeAfterBattleScreen")
      .Inherit<MenuScreen>()
      .Field("resultText", &VersusModeAfterBattleScreen::resultText)
      .Action("RepeatBattle", &VersusModeAfterBattleScreen::RepeatBattle)
      .Action("BackToMenu", &VersusModeAfterBattleScreen::BackToMenu);
}

// The score and winner come from the framework's last result; the config supplies only the names.
void VersusModeAfterBattleScreen::OnShow() {
  MenuScreen::OnShow();
  const FightingConfig* config = FightingConfig::Current();
  if (!resultText || !config) return;
  const FightingFramework* framework = Framework("showing the result");
  if (!framework) return;
  const MatchResult& result = framework->lastResult();
  const int won1 = result.roundsWon[0], won2 = result.roundsWon[1];
  // Equal rounds count as a draw unless player 1 is the recorded winner. At 1 - 1 with winner -1
  // the text is "Draw 1 - 1".
  if (!result.player1Won() && won1 == won2) {
    resultText->SetText(fmt::format("Draw {} - {}", won1, won2));
    return;
  }
  // The score keeps player 1 first whoever won, so a player 2 win reads, for example, "wins 1 - 2"
  // after that player's choice.
  const std::string& winner = result.player1Won() ? config->player1Choice : config->player2Choice;
  resultText->SetText(fmt::format("{} wins {} - {}", winner, won1, won2));
}

void VersusModeAfterBattleScreen::RepeatBattle() {
  if (FightingFramework* f = Framework("repeating the battle")) f->RepeatBattle();
}

void VersusModeAfterBattleScreen::BackToMenu() {
  if (FightingFramework* f = Framework("going back")) f->GoToMainMenu(true);
}

}  // namespace rb
