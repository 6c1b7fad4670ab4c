/*
 * Latches button presses frame by frame for a screen's fixed-step logic, keeps the selected option
 * framed, and plays sounds at once or after a delay. Update only ever sets flags in pressed_;
 * WasPressed reads them until ClearPresses empties the array, so the clearing has to come after
 * the fixed step that reads them. HighlightOption and Update both finish in ShowFocus, which also
 * remembers the selection for a later return to the screen. Music and sounds go to the sources
 * held by the live framework, and delayed ones run as coroutines on this behaviour.
 */
#include "fighting/FightingScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputState.h"
#include "engine/ui/Outline.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/FightingFramework.h"

namespace rb {

void FightingScreen::Register(TypeRegistry& r) {
  r.Register<FightingScreen>("FightingScreen")
      .Field("options", &FightingScreen::options)
      .Field("modalPanels", &FightingScreen::modalPanels)
      .Field("focusColor", &FightingScreen::focusColor);
}

// Empty references are skipped, and with two dialogs up the earlier one in modalPanels wins.
GameObject* FightingScreen::ActiveModal() const {
  for (const Ref<GameObject>& panel : modalPanels) {
    if (panel && panel->activeInHierarchy()) return panel.get();
  }
  return nullptr;
}

void FightingScreen::Update() {
  GameObject* modal = ActiveModal();
  const bool modalUp = modal != nullptr;
  // Passing null once the dialog has closed releases the UI again. A screen without modalPanels
  // leaves the modal alone, so it cannot clear one set elsewhere.
  if (UiEventSystem* ui = UiEventSystem::Current(); ui && !modalPanels.empty()) {
    ui->SetModal(modal);
  }
  if (const FightingFramework* framework = FightingFramework::Current();
      framework && framework->isFading()) {
    // A screen takes no presses while it fades out or in; none is kept for after the fade.
    ClearPresses();
    ShowFocus();
    return;
  }
  // Flags are set but not reset here, so a press in a frame without a fixed step waits for the
  // next one. Apart from Cancel, presses are still gathered under a dialog.
  for (size_t i = 0; i < kWatchedInputs.size(); ++i) {
    const std::string_view name = kWatchedInputs[i];
    if (modalUp && name == "Cancel") continue;
    if (Input::GetButtonDown(name)) pressed_[i] = true;
  }
  ShowFocus();
}

void FightingScreen::OnDisable() {
  UiEventSystem* ui = UiEventSystem::Current();
  if (!ui || !ui->modal()) return;
  for (const Ref<GameObject>& panel : modalPanels) {
    // Only a modal from this screen's own list is lifted; another's stays in force.
    if (panel.get() == ui->modal()) ui->SetModal(nullptr);
  }
}

// The position in kWatchedInputs is also the index into pressed_: "Submit" is entry 4 and reads
// pressed_[4]. A name not in the list gives false.
bool FightingScreen::WasPressed(std::string_view name) const {
  auto it = std::find(kWatchedInputs.begin(), kWatchedInputs.end(), name);
  return it != kWatchedInputs.end() && pressed_[static_cast<size_t>(it - kWatchedInputs.begin())];
}

void FightingScreen::DefaultNavigation(const std::shared_ptr<AudioClip>& moveCursorSound,
                                       const std::shared_ptr<AudioClip>& selectSound,
                                       const std::shared_ptr<AudioClip>& cancelSound) {
  // Two directions in the same step still make one sound.
  if (WasPressed("Up") || WasPressed("Down") || WasPressed("Left") || WasPressed("Right")) {
    PlaySound(moveCursorSound, 0);
  }
  if (WasPressed("Submit")) PlaySound(selectSound, 0);
  if (WasPressed("Cancel")) {
    PlaySound(cancelSound, 0);
    OnCancel();
  }
}

void FightingScreen::HighlightOption(bool first) {
  UiEventSystem* ui = UiEventSystem::Current();
  if (!ui) return;  // no UI input runs (a headless test without one): nothing to highlight
  // With a dialog up, only its options can take the focus.
  if (!modalPanels.empty()) ui->SetModal(ActiveModal());
  Button* chosen = first ? preferredOption.get() : lastSelected_.get();
  // When the wanted button cannot be reached, the first reachable entry of options replaces it;
  // with none, chosen stays null.
  if (!ui->Reachable(chosen)) {
    chosen = nullptr;
    for (const Ref<Button>& option : options) {
      if (ui->Reachable(option.get())) {
        chosen = option.get();
        break;
      }
    }
  }
  ui->Select(chosen);
  ShowFocus();
}

void FightingScreen::ShowFocus() {
  UiEventSystem* ui = UiEventSystem::Current();
  const Button* selected = ui ? ui->selected() : nullptr;
  for (const Ref<Button>& option : options) {
    if (!option) continue;
    const bool focused = option.get() == selected;
    // Updated only when one of this screen's options holds the selection, so losing the focus
    // keeps the last one.
    if (focused) lastSelected_ = option;
    if (auto* outline = option->GetComponent<Outline>()) {
      outline->effectColor = focused ? focusColor : Color{0, 0, 0, 0};
    }
  }
}

FightingFramework* FightingScreen::Framework(const char* what) const {
  FightingFramework* framework = FightingFramework::Current();
  if (!framework) {
    Log::Error("fighting", "screen '{}': no FightingFramework is live; {} does nothing",
               gameObject().name(), what);
  }
  return framework;
}

void FightingScreen::PlayMusic(std::shared_ptr<AudioClip> clip, float delay) {
  if (!clip) return;
  FightingFramework* framework = Framework("playing music");
  if (!framework || !framework->musicSource) return;
  // The lambda holds the source, not the framework, and checks it again because it may be gone
  // when the delay ends.
  DelayedAction(delay, [source = framework->musicSource, clip] {
    if (!source) return;
    source->clip = clip;
    source->loop = true;
    source->Play();
  });
}

void FightingScreen::PlaySound(std::shared_ptr<AudioClip> clip, float delay) {
  if (!clip) return;
  FightingFramework* framework = Framework("playing a sound");
  if (!framework || !framework->soundSource) return;
  if (delay <= 0) {
    framework->soundSource->PlayOneShot(std::move(clip));
    return;
  }
  DelayedAction(delay, [source = framework->soundSource, clip] {
    if (source) source->PlayOneShot(clip);
  });
}

void FightingScreen::StopSounds() {
  FightingFramework* framework = Framework("stopping sounds");
  if (framework && framework->soundSource) framework->soundSource->Stop();
}

SequenceId FightingScreen::DelayedAction(float seconds, std::function<void()> action) {
  return StartCoroutine(RunAfter(seconds, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine frame across the wait. The
// parameter is not called seconds, as that would hide the function awaited here.
Sequence FightingScreen::RunAfter(double wait, std::function<void()> action) {
  co_await seconds(wait);
  action();
}

}  // namespace rb
