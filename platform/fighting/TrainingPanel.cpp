/*
 * Refreshes training's texts on each Update and turns the menu's keys into changes of the training
 * session. Update shows or hides the panel first, then takes input and fills the texts last, so a
 * key press is visible in the same frame. Navigate and CloseMenu use the session's training state
 * unchecked, so they may run only after Update has found one. Both ways through Navigate end in
 * the session's ApplyTraining.
 */
#include "fighting/TrainingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

#include "fighting/BattleSession.h"
#include "fighting/FightingFramework.h"

namespace rb {
namespace {

// The menus' button (the action map's) or player 1's fight key for the same direction.
bool Pressed(const char* button, const char* key) {
  return Input::GetButtonDown(button) || Input::GetKeyDown(key);
}

void SetActive(const Ref<Text>& text, bool active) {
  if (text) text->gameObject().SetActive(active);
}

}  // namespace

void TrainingPanel::Register(TypeRegistry& r) {
  r.Register<TrainingPanel>("TrainingPanel")
      .Field("session", &TrainingPanel::session)
      .Field("history", &TrainingPanel::history)
      .Field("stats", &TrainingPanel::stats)
      .Field("frameData", &TrainingPanel::frameData)
      .Field("recordingStatus", &TrainingPanel::recordingStatus)
      .Field("frameMeter", &TrainingPanel::frameMeter)
      .Field("menu", &TrainingPanel::menu)
      .Field("menuPanel", &TrainingPanel::menuPanel);
}

void TrainingPanel::Update() {
  TrainingSession* training = session ? session->training() : nullptr;
  // Runs before the early return so that leaving training hides whatever was still on screen.
  Show(training != nullptr);
  if (!training) return;
  // Under a full-screen ad the battle takes no input, so its training menu takes none either.
  const FightingFramework* framework = FightingFramework::Current();
  // With no framework at all, input is still taken; only a framework that reports being covered
  // blocks it.
  if (!framework || !framework->IsCovered()) TakeInput(*training);
  if (history) history->SetText("INPUT\n" + training->inputLog.Text());
  if (stats) stats->SetText(training->meter.Text() + "\nTab or Back: training menu");
  if (frameData && training->options.showFrameData) frameData->SetText(session->Player1FrameData());
  // An open menu hides the table, which brings the history back even with the option on. These
  // calls come after Show, so they override its choice for the history.
  const bool table = training->options.showFrameData && !training->menuOpen;
  SetActive(frameData, table);
  SetActive(history, !table);  // the table takes the history's place on the left
  if (recordingStatus) {
    const std::string status = training->RecordingStatus();
    recordingStatus->SetText(status);
    SetActive(recordingStatus, !status.empty());
  }
  // The list index is taken as the FrameKind, so reordering the list would draw the wrong layers.
  for (size_t kind = 0; kind < frameMeter.size(); ++kind) {
    if (frameMeter[kind])
      frameMeter[kind]->SetText(training->frameMeter.Layer(static_cast<FrameKind>(kind)));
  }
  if (menu) menu->SetText(training->menu.Text(training->options, training->recording().mode()));
  SetActive(menu, training->menuOpen);
  if (menuPanel) menuPanel->SetActive(training->menuOpen);
}

void TrainingPanel::TakeInput(TrainingSession& training) {
  if (Input::GetKeyDown("tab") || Input::GetKeyDown("pad back")) {
    if (training.menuOpen) {
      CloseMenu();
    } else {
      training.menuOpen = true;
    }
  } else if (training.menuOpen) {
    Navigate();
  }
}

void TrainingPanel::Navigate() {
  TrainingSession& training = *session->training();
  // Rows move before values change, so up or down pressed together with left or right changes the
  // newly chosen row.
  if (Pressed("Up", "w")) training.menu.Move(-1);
  if (Pressed("Down", "s")) training.menu.Move(1);
  if (Pressed("Left", "a")) training.menu.Change(-1, training.options);
  if (Pressed("Right", "d")) training.menu.Change(1, training.options);
  if (Input::GetButtonDown("Cancel")) {
    CloseMenu();
    // CloseMenu has already applied the options, so the call at the end is not needed here.
    return;
  }
  if (Input::GetButtonDown("Submit") || Input::GetKeyDown("j")) {
    // Confirm edits the options itself on an option row and answers None, which keeps the menu
    // open.
    switch (training.menu.Confirm(training.options)) {
      case TrainingMenu::Request::None:
        break;
      case TrainingMenu::Request::Record:
        training.AdvanceRecording();
        CloseMenu();
        break;
      case TrainingMenu::Request::Play:
        training.TogglePlayback();
        CloseMenu();
        break;
      case TrainingMenu::Request::Reset:
        session->ResetPositions();
        CloseMenu();
        break;
      case TrainingMenu::Request::Close:
        CloseMenu();
        break;
    }
  }
  session->ApplyTraining();
}

void TrainingPanel::CloseMenu() {
  session->training()->menuOpen = false;
  session->ApplyTraining();
  // The key that closed the menu must not act in the fight.
  session->SwallowHeldControls();
}

void TrainingPanel::Show(bool training) {
  SetActive(history, training);
  SetActive(stats, training);
  for (const Ref<Text>& layer : frameMeter) SetActive(layer, training);
  // Only hiding is done for these: in training, Update decides each of them from the options and
  // the menu.
  if (!training) {
    SetActive(recordingStatus, false);
    SetActive(frameData, false);
    SetActive(menu, false);
    if (menuPanel) menuPanel->SetActive(false);
  }
}

}  // namespace rb
