/*
 * Builds a table of buttons from the active action map and lets each button capture a new input.
 * Choosing one marks its slot as waiting and blocks the UI; Update then offers the first key that
 * goes down to the bindings, and Finish ends the wait, installs and saves a change, and redraws
 * the labels. Frame numbers keep the press that starts a capture, and the one that ends it, from
 * acting twice.
 */
#include "game/career/BindingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/store/ConfigFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace rb {
namespace {

// The columns: action name, key, player 2's key, pad 1, pad 2 (centre x, width). The pads'
// columns write smaller, to hold "D-pad right / Stick right".
constexpr float kNameX = 57, kNameWidth = 115;
constexpr int kPadFontSmaller = 3;
struct Column {
  BindingSlot slot;
  float x, width;
};
// Centres and widths are chosen together so that neighbours do not overlap: the first column spans
// 116 to 204, the second 208 to 296. Widening one means moving those after it.
constexpr Column kColumns[] = {{BindingSlot::Key, 160, 88},
                               {BindingSlot::Player2Key, 252, 88},
                               {BindingSlot::Pad, 383, 168},
                               {BindingSlot::Player2Pad, 553, 168}};
// Extra space between the menu rows and the fight rows.
constexpr float kGroupGap = 10;

GameObject& Element(Transform& parent, const std::string& name, Vector2 at, Vector2 size) {
  GameObject& go = CreateGameObject(name);
  go.transform().SetParent(&parent, false);
  auto& rect = go.AddComponent<RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return go;
}

Text& Label(GameObject& go, int fontSize, Color color, TextAnchor alignment) {
  auto& text = go.AddComponent<Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  return text;
}

// "menu-down-key", "light-punch-player2", "throw-pad", "throw-pad2": one word, for scenario paths.
std::string SlotName(std::string name, BindingSlot slot) {
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  // Indexed by the slot's numeric value, so the order here must follow the order of BindingSlot.
  const char* suffix[] = {"-key", "-player2", "-pad", "-pad2"};
  return name + suffix[static_cast<int>(slot)];
}

// Joins the labels of a slot's inputs with " / "; a slot without inputs shows "-", so its button
// is not blank.
std::string Shown(const std::vector<std::string>& inputs) {
  std::string shown;
  for (const std::string& input : inputs) {
    if (!shown.empty()) shown += " / ";
    shown += ControlBindings::InputLabel(input);
  }
  return shown.empty() ? "-" : shown;
}

}  // namespace

void BindingsPanel::Register(TypeRegistry& r) {
  r.Register<BindingsPanel>("BindingsPanel")
      .Field("screen", &BindingsPanel::screen)
      .Field("firstRowY", &BindingsPanel::firstRowY)
      .Field("rowHeight", &BindingsPanel::rowHeight)
      .Field("fontSize", &BindingsPanel::fontSize)
      .Field("textColor", &BindingsPanel::textColor)
      .Field("conflictColor", &BindingsPanel::conflictColor)
      .Field("buttonColor", &BindingsPanel::buttonColor)
      .Action("RestoreDefaults", &BindingsPanel::RestoreDefaults);
}

void BindingsPanel::Start() {
  Build();
  Refresh();
}

// Rows run downwards from firstRowY. Actions with bits 0 are the menu ones, and the gap goes in
// once, before the first action with bits set. With the default sizes and three menu rows at 195,
// 171 and 147, the first fight row sits at 123 - 10 = 113.
void BindingsPanel::Build() {
  float y = firstRowY;
  bool inFights = false;
  for (const ControlAction& action : ControlBindings::Active().actions) {
    if (action.bits != 0 && !inFights) {
      inFights = true;
      y -= kGroupGap;
    }
    GameObject& name = Element(transform(), action.name, {kNameX, y}, {kNameWidth, rowHeight});
    Label(name, fontSize, textColor, TextAnchor::MiddleRight).SetText(action.label);
    for (const Column& column : kColumns) {
      // The menus take any pad and the first keys: their actions have no player 2 columns.
      const bool player2 =
          column.slot == BindingSlot::Player2Key || column.slot == BindingSlot::Player2Pad;
      const bool has = !player2 || action.bits != 0;
      if (!has) continue;
      GameObject& go = Element(transform(), SlotName(action.name, column.slot), {column.x, y},
                               {column.width, rowHeight - 2});
      go.AddComponent<Image>().color = buttonColor;
      auto& outline = go.AddComponent<Outline>();
      outline.effectColor = {0, 0, 0, 0};
      outline.effectDistance = {3, 3};
      auto& button = go.AddComponent<Button>();
      GameObject& text = Element(go.transform(), "Label", {0, 0}, {column.width, rowHeight});
      const int size =
          ControlBindings::IsPadSlot(column.slot) ? fontSize - kPadFontSmaller : fontSize;
      Text& label = Label(text, size, textColor, TextAnchor::MiddleCenter);
      // The name and slot are copied into the handler, as `action` refers into the active map,
      // which RestoreDefaults overwrites. The slots_ entries hold the name for the same reason.
      button.onClick.AddListener(
          [this, name = action.name, slot = column.slot] { BeginRebind(name, slot); });
      slots_.push_back({action.name, column.slot, Ref<Button>(&button), Ref<Text>(&label)});
      if (screen) screen->options.push_back(Ref<Button>(&button));
    }
    y -= rowHeight;
  }
}

// Redraws every slot, not just the changed one, because a new binding can create or clear a
// conflict on another button.
void BindingsPanel::Refresh() {
  const ControlBindings& bindings = ControlBindings::Active();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    const ControlAction* action = bindings.Find(s.action);
    if (!action || !s.label) continue;
    if (static_cast<int>(i) == waiting_) {
      s.label->SetText(ControlBindings::IsPadSlot(s.slot) ? "press a button..." : "press a key...");
      s.label->color = textColor;
      continue;
    }
    const std::vector<std::string>& inputs = ControlBindings::Inputs(*action, s.slot);
    bool conflict = false;
    // One conflicting input is enough to colour the whole label.
    for (const std::string& input : inputs) {
      conflict = conflict || bindings.ConflictOf(*action, s.slot, input) != nullptr;
    }
    s.label->SetText(Shown(inputs));
    s.label->color = conflict ? conflictColor : textColor;
  }
}

// The pointer leads into slots_, which grows only in Build, so it stays valid while a press is
// handled.
BindingsPanel::Slot* BindingsPanel::Waiting() {
  return waiting_ >= 0 ? &slots_[static_cast<size_t>(waiting_)] : nullptr;
}

void BindingsPanel::BeginRebind(const std::string& action, BindingSlot slot) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].action == action && slots_[i].slot == slot) waiting_ = static_cast<int>(i);
  }
  if (!Waiting()) {
    Log::Warning("settings", "no binding '{}' to change", action);
    return;
  }
  // The press that chose the binding (this frame's) is not the new input.
  waitFrom_ = Time::frameCount() + 1;
  // Keeps the UI from also reacting to the press that is about to be captured.
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->SetBlocked(true);
  // Drops an unblock still pending from a capture that just ended; it would otherwise release the
  // UI in the middle of this wait.
  unblockAt_ = 0;
  Refresh();
}

void BindingsPanel::Update() {
  // Comes before the waiting test, since the wait is already over when the unblock falls due. A
  // capture begun in frame 100 listens from 101; if a key ends it in frame 180, the UI is released
  // in 181.
  if (unblockAt_ != 0 && Time::frameCount() >= unblockAt_) {
    unblockAt_ = 0;
    if (UiEventSystem* ui = UiEventSystem::Current()) ui->SetBlocked(false);
  }
  Slot* waiting = Waiting();
  if (!waiting || Time::frameCount() < waitFrom_) return;
  const std::string_view key = Input::FirstKeyDown();
  if (key.empty()) return;
  // A press on the other device leaves the binding as it was (Escape or B backs out).
  Finish(ControlBindings::Active().Bind(waiting->action, waiting->slot, std::string(key)));
}

// Also reached from RestoreDefaults when nothing is waiting; the UI and the swallow flag are then
// left alone. Without a change nothing is saved, but the refresh still replaces the prompt with
// the old binding.
void BindingsPanel::Finish(bool changed) {
  if (waiting_ >= 0) {
    waiting_ = -1;
    swallowNextStep_ = true;
    // The UI sees this frame's press still: it takes input again from the next frame.
    unblockAt_ = Time::frameCount() + 1;
  }
  if (changed) {
    const ControlBindings& bindings = ControlBindings::Active();
    bindings.Install();
    if (ConfigFile* config = ConfigFile::Current()) {
      config->values().bindings = bindings.ToJson();
      config->Save();
    }
  }
  Refresh();
}

void BindingsPanel::RestoreDefaults() {
  ControlBindings::Active() = ControlBindings::Defaults();
  Finish(true);
}

bool BindingsPanel::TakesInput() {
  if (waiting_ >= 0) return true;
  // Asking clears the flag, so after a capture only the first call returns true. A second caller
  // in the same step would get false.
  const bool swallow = swallowNextStep_;
  swallowNextStep_ = false;
  return swallow;
}

}  // namespace rb
