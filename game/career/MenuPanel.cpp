/*
 * Runs one pop-up panel: Open shows it and moves the selection inside, Close hides it and hands
 * the selection back. Cancel is handled in two steps of the same frame, Update noting the press
 * and LateUpdate acting on it. Open must run before Close for there to be a control to return to;
 * without one, Close only hides the panel.
 */
#include "game/career/MenuPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiEventSystem.h"

namespace rb {

void MenuPanel::Register(TypeRegistry& r) {
  r.Register<MenuPanel>("MenuPanel")
      .Field("firstSelected", &MenuPanel::firstSelected)
      .Action("Open", &MenuPanel::Open)
      .Action("Close", &MenuPanel::Close);
}

void MenuPanel::Update() {
  UiEventSystem* ui = UiEventSystem::Current();
  if (!ui || ui->modal() != &gameObject() || ui->focusedField()) return;
  // Closed after the UI has had the press (which drops its selection), so the focus given back
  // stays.
  if (Input::GetButtonDown("Cancel")) closeAfterUi_ = true;
}

void MenuPanel::LateUpdate() {
  if (!closeAfterUi_) return;
  closeAfterUi_ = false;
  Close();
}

void MenuPanel::Open() {
  UiEventSystem* ui = UiEventSystem::Current();
  // Read before Select below replaces the selection, or Close would return to the panel's own
  // first control.
  if (ui) openedFrom_ = ui->selected();
  gameObject().SetActive(true);
  if (ui && firstSelected) ui->Select(firstSelected.get());
}

void MenuPanel::Close() {
  gameObject().SetActive(false);
  if (UiEventSystem* ui = UiEventSystem::Current(); ui && openedFrom_)
    ui->Select(openedFrom_.get());
  // Forgotten once used, so a second Close does not move the selection again.
  openedFrom_ = nullptr;
}

}  // namespace rb
