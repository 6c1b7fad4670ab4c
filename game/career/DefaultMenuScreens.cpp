/*
 * Adapts the versus, pause, game over and story opening screens by doing the game's part around
 * the framework's own handlers. Versus writes its match and opponent before the base class starts
 * the battle, and pause closes the banner before it leaves. The story card and its next step
 * depend on CareerRun's mode: in the career they use the selected level, otherwise the framework's
 * behaviour stands. Screen changes made here go through the framework object, and nothing moves
 * when Framework() returns null.
 */
#include "game/career/DefaultMenuScreens.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/career/CareerRun.h"
#include "game/career/DefaultMainMenuScreen.h"
#include "game/career/GameAds.h"
#include "game/career/LevelManager.h"
#include "game/career/ScreenMusic.h"

namespace rb {

void DefaultVersusModeScreen::Register(TypeRegistry& r) {
  r.Register<DefaultVersusModeScreen>("DefaultVersusModeScreen").Inherit<VersusModeScreen>();
}

void DefaultVersusModeScreen::PlayerVsCpu() {
  Log::Info("career", "haksjdhksa");
  // The same set-up as the main menu's versus entry, repeated so that the reward and rounds hold
  // whatever was written to them since.
  DefaultMainMenuScreen::SetUpMatch(DefaultMainMenuScreen::kVersusReward);
  const FightingConfig* config = FightingConfig::Current();
  const int roster = config ? static_cast<int>(config->characters.size()) : 0;
  // Chosen before the base call, which goes on to the battle. With no config or an empty roster
  // there is nothing to draw from, and the opponent is 0.
  CareerRun::Get().SetOpponent(roster > 0 ? Random::Range(0, roster) : 0);
  VersusModeScreen::PlayerVsCpu();
}

void DefaultPauseScreen::Register(TypeRegistry& r) {
  r.Register<DefaultPauseScreen>("DefaultPauseScreen").Inherit<PauseScreen>();
}

void DefaultPauseScreen::Resume() {
  CloseBanner();
  PauseScreen::Resume();
}

void DefaultPauseScreen::BackToMenu() {
  CloseBanner();
  ShowInterstitial();
  // The framework's way to the main menu unpauses first.
  PauseScreen::BackToMenu();
}

void DefaultGameOverScreen::Register(TypeRegistry& r) {
  r.Register<DefaultGameOverScreen>("DefaultGameOverScreen")
      .Inherit<GameOverScreen>()
      .Field("onLoadSound", &DefaultGameOverScreen::onLoadSound)
      .Field("music", &DefaultGameOverScreen::music)
      .Field("stopPreviousSoundEffectsOnLoad",
             &DefaultGameOverScreen::stopPreviousSoundEffectsOnLoad)
      .Field("delayBeforePlayingMusic", &DefaultGameOverScreen::delayBeforePlayingMusic);
}

void DefaultGameOverScreen::OnShow() {
  GameOverScreen::OnShow();
  PlayScreenMusic(*this, music, onLoadSound, stopPreviousSoundEffectsOnLoad,
                  delayBeforePlayingMusic);
  ShowInterstitial();
}

void DefaultGameOverScreen::Home() {
  if (FightingFramework* f = Framework("going home")) {
    f->FadeToScreen(f->mainMenuScreen.get(), kFade);
  }
}

void DefaultGameOverScreen::Restart() {
  ShowInterstitial();
  // The config still holds this match's fighters, stage and rounds.
  if (FightingFramework* f = Framework("restarting")) {
    // Goes straight to loading and skips the selection screens, so the fighters and stage are not
    // chosen again.
    f->FadeToScreen(f->loadingScreen.get(), kFade);
  }
}

void DefaultStoryModeOpeningScreen::Register(TypeRegistry& r) {
  r.Register<DefaultStoryModeOpeningScreen>("DefaultStoryModeOpeningScreen")
      .Inherit<StoryModeOpeningScreen>()
      .Field("levelTitle", &DefaultStoryModeOpeningScreen::levelTitle)
      .Field("storyText", &DefaultStoryModeOpeningScreen::storyText);
}

void DefaultStoryModeOpeningScreen::OnShow() {
  StoryModeOpeningScreen::OnShow();
  if (CareerRun::Mode() != CareerRun::kCareer) return;
  // SelectedLevel counts from 0 and LeveLId from 1: a SelectedLevel of 4 looks for LeveLId 5 and
  // titles the card "LEVEL 5: " and its name.
  const int number = LevelManager::SelectedLevel + 1;
  for (const Level* level : FindObjectsOfType<Level>(true)) {
    if (level->LeveLId != number) continue;
    if (levelTitle) levelTitle->SetText(fmt::format("LEVEL {}: {}", number, level->levelName));
    if (storyText) storyText->SetText(level->story);
    // The first level with the number fills the card; leaving here keeps the error below for a
    // search that found none.
    return;
  }
  Log::Error("career",
             "DefaultStoryModeOpeningScreen: no level {} on the map; its card keeps "
             "the scene's text.",
             number);
}

void DefaultStoryModeOpeningScreen::GoToNext() {
  if (CareerRun::Mode() != CareerRun::kCareer) {
    StoryModeOpeningScreen::GoToNext();
    return;
  }
  // The career has already chosen its level, so the base class's way through the stage selection
  // is skipped.
  if (FightingFramework* f = Framework("going on to the battle")) f->StartLoadingBattle(true);
}

}  // namespace rb
