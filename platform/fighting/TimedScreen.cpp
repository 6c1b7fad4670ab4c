/*
 * Runs screens that leave by themselves after a delay or on Submit, whichever comes first. OnShow
 * arms the delayed call, DoFixedUpdate polls the button, and both end in GoOnOnce, which lets a
 * single call through to the subclass's GoToNext.
 */
#include "fighting/TimedScreen.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

namespace rb {

void TimedScreen::Register(TypeRegistry& r) {
  r.Register<TimedScreen>("TimedScreen")
      .Inherit<FightingScreen>()
      .Field("duration", &TimedScreen::duration);
}

void TimedScreen::OnShow() {
  // Cleared on each show, or a screen shown a second time could not leave again.
  wentOn_ = false;
  DelayedAction(duration, [this] { GoOnOnce(); });
}

void TimedScreen::DoFixedUpdate() {
  if (WasPressed("Submit")) GoOnOnce();
}

void TimedScreen::GoOnOnce() {
  // A timer call that comes after Submit stops here; otherwise LoadingScreen would start the
  // battle twice.
  if (wentOn_) return;
  wentOn_ = true;
  GoToNext();
}

void StoryModeOpeningScreen::Register(TypeRegistry& r) {
  r.Register<StoryModeOpeningScreen>("StoryModeOpeningScreen").Inherit<TimedScreen>();
}

void StoryModeOpeningScreen::GoToNext() {
  if (FightingFramework* f = Framework("going on to the stage selection")) {
    f->ShowScreen(f->stageSelectionScreen.get(), true);
  }
}

void LoadingScreen::Register(TypeRegistry& r) {
  r.Register<LoadingScreen>("LoadingScreen")
      .Inherit<TimedScreen>()
      .Field("player1Name", &LoadingScreen::player1Name)
      .Field("player2Name", &LoadingScreen::player2Name);
}

void LoadingScreen::OnShow() {
  if (const FightingConfig* config = FightingConfig::Current()) {
    if (player1Name) player1Name->SetText(config->player1Choice);
    if (player2Name) player2Name->SetText(config->player2Choice);
  }
  // The base call starts the countdown; without it only Submit would leave the screen.
  TimedScreen::OnShow();
}

void LoadingScreen::GoToNext() {
  if (FightingFramework* f = Framework("starting the battle")) f->StartBattle();
}

}  // namespace rb
