/*
 * Starts the game modes through the framework and guards quitting with a question panel. The
 * panel's own active flag is the only record that the question is up, and isAskingToQuit reads it.
 * Quit shows the panel and switches the menu's buttons off, remembering them in
 * disabledForQuestion_; CancelQuit and OnShow hide it and switch the same buttons on again.
 * Showing or hiding the panel without the matching SetMenuInteractable call would leave the two
 * out of step.
 */
#include "fighting/MainMenuScreen.h"

#include "engine/core/AppQuit.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/FightingFramework.h"

namespace rb {

void MainMenuScreen::Register(TypeRegistry& r) {
  r.Register<MainMenuScreen>("MainMenuScreen")
      .Inherit<FightingScreen>()
      .Field("quitConfirmation", &MainMenuScreen::quitConfirmation)
      .Field("quitCancelButton", &MainMenuScreen::quitCancelButton)
      .Action("GoToStoryModeScreen", &MainMenuScreen::GoToStoryModeScreen)
      .Action("GoToVersusModeScreen", &MainMenuScreen::GoToVersusModeScreen)
      .Action("GoToTrainingModeScreen", &MainMenuScreen::GoToTrainingModeScreen)
      .Action("GoToOptionsScreen", &MainMenuScreen::GoToOptionsScreen)
      .Action("Quit", &MainMenuScreen::Quit)
      .Action("ConfirmQuit", &MainMenuScreen::ConfirmQuit)
      .Action("CancelQuit", &MainMenuScreen::CancelQuit);
}

void MainMenuScreen::OnShow() {
  if (isAskingToQuit()) {
    quitConfirmation->SetActive(false);
    // Hiding the panel alone would leave the remembered options unusable.
    SetMenuInteractable(true);
  }
}

void MainMenuScreen::OnCancel() {
  if (isAskingToQuit()) {
    CancelQuit();
  } else {
    Quit();
  }
}

void MainMenuScreen::GoToStoryModeScreen() {
  if (FightingFramework* f = Framework("story mode")) f->StartStoryMode();
}

void MainMenuScreen::GoToVersusModeScreen() {
  if (FightingFramework* f = Framework("versus mode")) f->StartVersusMode();
}

void MainMenuScreen::GoToTrainingModeScreen() {
  if (FightingFramework* f = Framework("training mode")) f->StartTrainingMode();
}

void MainMenuScreen::GoToOptionsScreen() {
  if (FightingFramework* f = Framework("the options")) f->GoToOptions();
}

bool MainMenuScreen::isAskingToQuit() const {
  return quitConfirmation && quitConfirmation->activeSelf();
}

void MainMenuScreen::Quit() {
  if (!quitConfirmation) {
    ConfirmQuit();
    return;
  }
  if (isAskingToQuit()) return;
  quitConfirmation->SetActive(true);
  SetMenuInteractable(false);
  // The focus moves last, away from an option that has just been switched off and onto the answer
  // that keeps the game running.
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->Select(quitCancelButton.get());
}

void MainMenuScreen::ConfirmQuit() { RequestAppQuit(); }

void MainMenuScreen::CancelQuit() {
  if (!isAskingToQuit()) return;
  quitConfirmation->SetActive(false);
  // This has to come before HighlightOption, which skips buttons that are not interactable and
  // would otherwise pass over the option last focused.
  SetMenuInteractable(true);
  HighlightOption(false);
}

bool MainMenuScreen::InQuestion(const Button& button) const {
  // The walk starts at the button's own transform and climbs to the root, so a button nested at
  // any depth under the panel counts as part of the question.
  for (const Transform* t = &button.transform(); t; t = t->parent()) {
    if (&t->gameObject() == quitConfirmation.get()) return true;
  }
  return false;
}

void MainMenuScreen::SetMenuInteractable(bool value) {
  if (!value) {
    // Only the buttons that could be used are switched off, and only those come back.
    for (const Ref<Button>& option : options) {
      // With four options of which one is already off, three are remembered and later restored,
      // and the fourth stays off.
      if (option && option->interactable && !InQuestion(*option)) {
        option->interactable = false;
        disabledForQuestion_.push_back(option);
      }
    }
    return;
  }
  for (const Ref<Button>& option : disabledForQuestion_) {
    if (option) option->interactable = true;
  }
  // Emptying the list keeps a later restore from switching on buttons that were turned off for
  // another reason since.
  disabledForQuestion_.clear();
}

}  // namespace rb
