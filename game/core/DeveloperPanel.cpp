/*
 * Polls the keyboard in Update and flips the panel's active state. The keys and the registered
 * action both end in Toggle, and the panel's own active flag is the one record of whether it is
 * shown.
 */
#include "game/core/DeveloperPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

namespace rb {

void DeveloperPanel::Register(TypeRegistry& r) {
  r.Register<DeveloperPanel>("DeveloperPanel")
      .Field("panel", &DeveloperPanel::panel)
      .Action("Toggle", &DeveloperPanel::Toggle);
}

void DeveloperPanel::Update() {
  const bool ctrl = Input::GetKey("left ctrl") || Input::GetKey("right ctrl");
  const bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
  // The modifiers count while held but the letter only as it goes down, so holding all three flips
  // the panel once.
  if (ctrl && shift && Input::GetKeyDown("d")) Toggle();
}

void DeveloperPanel::Toggle() {
  GameObject* shown = panel.get();
  if (!shown) {
    Log::Error("core", "DeveloperPanel on '{}' has no panel", gameObject().name());
    return;
  }
  shown->SetActive(!shown->activeSelf());
  Log::Info("core", "{}", shown->activeSelf() ? "developer panel shown" : "developer panel hidden");
}

}  // namespace rb
