/*
 * Keeps the table that ties named actions to keys and pad inputs, and turns it into menu buttons,
 * fight input bits, readable labels and saved settings. Defaults builds the full set of actions;
 * Bind and FromJson replace input lists inside it and add no actions. Fight controls are read
 * straight from the lists, so a change to the active map counts at the next read, whereas the menu
 * buttons receive copies and need Install again after a change.
 */
#include "fighting/Controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"

#include "engine/input/InputState.h"

namespace rb {

using namespace fighting;

namespace {

// Builds a menu action. Its bits are 0, which is how the rest of the code tells it from a fight
// action, and its two player 2 lists stay empty because menus are shared. The values follow the
// field order of ControlAction.
ControlAction Menu(const char* name, const char* label, const char* button,
                   std::vector<std::string> keys, std::vector<std::string> pads,
                   unsigned context = kInMenus) {
  return {name, label, button, 0, context, std::move(keys), {}, std::move(pads), {}};
}

// Builds a fight action: nonzero bits, and an empty button name so that Install passes over it.
ControlAction Fight(const char* name, const char* label, PlayerInput bits,
                    std::vector<std::string> keys, std::vector<std::string> player2Keys,
                    std::vector<std::string> pads) {
  // Both pads start with the same buttons.
  std::vector<std::string> player2Pads = pads;
  return {name,
          label,
          "",
          bits,
          kInFights,
          std::move(keys),
          std::move(player2Keys),
          std::move(pads),
          std::move(player2Pads)};
}

bool Uses(const std::vector<std::string>& inputs, std::string_view input) {
  return std::find(inputs.begin(), inputs.end(), input) != inputs.end();
}

// A settings file from before the second pad column has "pads" only, which is player 1's.
constexpr BindingSlot kSlots[] = {BindingSlot::Key, BindingSlot::Player2Key, BindingSlot::Pad,
                                  BindingSlot::Player2Pad};
// Paired with kSlots by index, so both need the same order. These are also the keys ToJson writes;
// after renaming one here, FromJson would no longer find the saved list and would silently keep
// the default.
constexpr const char* kSlotNames[] = {"keys", "player2Keys", "pads", "player2Pads"};

// The movement keys' names in one word: "WASD", "arrows", else "I J K L".
std::string MovementKeys(const ControlBindings& bindings, BindingSlot slot) {
  // Collects both spellings in one pass and picks at the end. The order up, left, down, right is
  // what makes the default keys read "WASD".
  std::string joined, spaced;
  bool arrows = true, letters = true;
  for (const char* name : {"up", "left", "down", "right"}) {
    const ControlAction* action = bindings.Find(name);
    const std::string key = action && !ControlBindings::Inputs(*action, slot).empty()
                                ? ControlBindings::Inputs(*action, slot).front()
                                : std::string();
    // Works because the arrow keys have the same names as the four movement actions.
    arrows = arrows && key == name;
    const std::string label = ControlBindings::InputLabel(key);
    // One longer or missing label switches to the spaced form: with jump on space it reads "Space
    // A S D", and with left unbound "W - S D".
    letters = letters && label.size() == 1;
    joined += label;
    spaced += (spaced.empty() ? "" : " ") + (label.empty() ? std::string("-") : label);
  }
  if (arrows) return "arrows";
  return letters ? joined : spaced;
}

}  // namespace

// The first string of each action is its identity: Find, the settings file and the hint texts use
// it, so renaming one drops its saved bindings. Escape may serve both Back and Pause because their
// contexts differ. The last action has two bits, so one pad button presses both heavies.
ControlBindings ControlBindings::Defaults() {
  ControlBindings b;
  b.actions = {
      Menu("menu up", "Menu up", "Up", {"up"}, {"pad up", "stick up"}),
      Menu("menu down", "Menu down", "Down", {"down"}, {"pad down", "stick down"}),
      Menu("menu left", "Menu left", "Left", {"left"}, {"pad left", "stick left"}),
      Menu("menu right", "Menu right", "Right", {"right"}, {"pad right", "stick right"}),
      Menu("confirm", "Confirm", "Submit", {"return"}, {"pad a"}),
      Menu("back", "Back", "Cancel", {"escape"}, {"pad b"}),
      // Pause acts in a fight, where Back does nothing; in the pause menu both resume.
      Menu("pause", "Pause", "Pause", {"escape", "p"}, {"pad start"}, kInFights),
      Fight("up", "Jump", kInputUp, {"w"}, {"up"}, {"pad up", "stick up"}),
      Fight("down", "Crouch", kInputDown, {"s"}, {"down"}, {"pad down", "stick down"}),
      Fight("left", "Left", kInputLeft, {"a"}, {"left"}, {"pad left", "stick left"}),
      Fight("right", "Right", kInputRight, {"d"}, {"right"}, {"pad right", "stick right"}),
      Fight("light punch", "Light punch", kInputLP, {"j"}, {"keypad 1"}, {"pad a"}),
      Fight("light kick", "Light kick", kInputLK, {"k"}, {"keypad 2"}, {"pad b"}),
      Fight("heavy punch", "Heavy punch", kInputHP, {"u"}, {"keypad 4"}, {"pad x"}),
      Fight("heavy kick", "Heavy kick", kInputHK, {"i"}, {"keypad 5"}, {"pad y"}),
      Fight("throw", "Throw", kInputThrow, {"l"}, {"keypad 3"}, {"pad leftshoulder"}),
      Fight("both heavies", "Both heavies", static_cast<PlayerInput>(kInputHP | kInputHK), {}, {},
            {"pad rightshoulder"}),
  };
  return b;
}

// The one map shared by the whole program, built from the defaults at the first call. Callers get
// a reference, so changes through it are seen everywhere.
ControlBindings& ControlBindings::Active() {
  static ControlBindings active = Defaults();
  return active;
}

// The pointer leads into `actions`, so it is valid until that vector is replaced, resized or
// reordered. Names must match exactly, and the first match wins.
ControlAction* ControlBindings::Find(std::string_view name) {
  auto it = std::find_if(actions.begin(), actions.end(),
                         [name](const ControlAction& a) { return a.name == name; });
  return it == actions.end() ? nullptr : &*it;
}

// The cast is sound because the other overload only searches; the result is const again for the
// caller.
const ControlAction* ControlBindings::Find(std::string_view name) const {
  return const_cast<ControlBindings*>(this)->Find(name);
}

// The last slot breaks out to the final return, so the function ends in a return on each path and
// still names all four slots.
std::vector<std::string>& ControlBindings::Inputs(ControlAction& action, BindingSlot slot) {
  switch (slot) {
    case BindingSlot::Key:
      return action.keys;
    case BindingSlot::Player2Key:
      return action.player2Keys;
    case BindingSlot::Pad:
      return action.pads;
    case BindingSlot::Player2Pad:
      break;
  }
  return action.player2Pads;
}

const std::vector<std::string>& ControlBindings::Inputs(const ControlAction& action,
                                                        BindingSlot slot) {
  return Inputs(const_cast<ControlAction&>(action), slot);
}

// Tries the table first, then makes a label from the name itself: "pad guide" loses its prefix and
// becomes "Guide". An empty name gives an empty label, which MovementKeys relies on to spot
// unbound keys.
std::string ControlBindings::InputLabel(std::string_view input) {
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"return", "Enter"},
      {"escape", "Esc"},
      {"pad a", "A"},
      {"pad b", "B"},
      {"pad x", "X"},
      {"pad y", "Y"},
      {"pad start", "Start"},
      {"pad back", "Back"},
      {"pad leftshoulder", "LB"},
      {"pad rightshoulder", "RB"},
      {"pad up", "D-pad up"},
      {"pad down", "D-pad down"},
      {"pad left", "D-pad left"},
      {"pad right", "D-pad right"}};
  for (const auto& [name, label] : kNames) {
    if (input == name) return std::string(label);
  }
  std::string label(input);
  if (label.starts_with("pad ")) label.erase(0, 4);  // a pad button without a short name
  // Otherwise the name with a capital: "W", "Keypad 1", "Stick up", "Space".
  if (!label.empty())
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

// The prefix has to stand at the start, so "keypad 1" counts as a keyboard key.
bool ControlBindings::IsPadInput(std::string_view input) {
  return input.starts_with("pad ") || input.starts_with("stick ");
}

bool ControlBindings::IsPadSlot(BindingSlot slot) {
  return slot == BindingSlot::Pad || slot == BindingSlot::Player2Pad;
}

// Replaces the whole list of the slot, so binding "pad x" to Jump drops both "pad up" and "stick
// up". It returns false and changes nothing for an unknown action, an empty input, a player 2 slot
// of a menu action, or a pad input in a key slot and the reverse. Clashes are not checked here;
// ConflictOf answers that separately.
bool ControlBindings::Bind(std::string_view name, BindingSlot slot, const std::string& input) {
  ControlAction* action = Find(name);
  if (!action || input.empty()) return false;
  const bool player2 = slot == BindingSlot::Player2Key || slot == BindingSlot::Player2Pad;
  if (player2 && action->bits == 0) return false;
  if (IsPadInput(input) != IsPadSlot(slot)) return false;
  Inputs(*action, slot) = {input};
  return true;
}

// Finds the first other action that shares a context and already uses `input`. `action` must be an
// element of this map, because it is skipped by address; a copy would be reported as clashing with
// its own original. By default "pad start" for player 2's light punch returns Pause, through the
// test of menu pads, while "pad a" ignores Confirm, which acts in menus.
const ControlAction* ControlBindings::ConflictOf(const ControlAction& action, BindingSlot slot,
                                                 std::string_view input) const {
  for (const ControlAction& other : actions) {
    if (&other == &action || (other.context & action.context) == 0) continue;
    // A key of player 1 and one of player 2 never clash, nor do their pads; a menu action's pad
    // inputs are any pad's.
    const bool clash = Uses(Inputs(other, slot), input) ||
                       (IsPadSlot(slot) && other.bits == 0 && Uses(other.pads, input));
    if (clash) return &other;
  }
  return nullptr;
}

// Merges keys and pads into one button, so Submit gets "return" and "pad a". An action with no
// inputs is still passed on, with an empty list.
void ControlBindings::Install() const {
  for (const ControlAction& action : actions) {
    if (action.button.empty()) continue;
    std::vector<std::string> inputs = action.keys;
    inputs.insert(inputs.end(), action.pads.begin(), action.pads.end());
    Input::BindButton(action.button, std::move(inputs));
  }
}

// Writes one object per action, keyed by its name. Menu actions leave out the player 2 lists,
// which are always empty for them, since Bind refuses those slots.
nlohmann::json ControlBindings::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  for (const ControlAction& action : actions) {
    nlohmann::json& entry = json[action.name];
    entry["keys"] = action.keys;
    if (action.bits != 0) entry["player2Keys"] = action.player2Keys;
    entry["pads"] = action.pads;
    if (action.bits != 0) entry["player2Pads"] = action.player2Pads;
  }
  return json;
}

// Lays the saved lists over the defaults, so an action or list absent from the file keeps its
// default, and names the table does not know are ignored. A null value, as with no saved bindings,
// gives no warning.
ControlBindings ControlBindings::FromJson(const nlohmann::json& json) {
  ControlBindings bindings = Defaults();
  if (!json.is_object()) {
    if (!json.is_null()) Log::Warning("settings", "\"bindings\" is not an object; defaults kept");
    return bindings;
  }
  for (ControlAction& action : bindings.actions) {
    auto entry = json.find(action.name);
    if (entry == json.end() || !entry->is_object()) continue;
    for (size_t i = 0; i < std::size(kSlots); ++i) {
      auto list = entry->find(kSlotNames[i]);
      if (list == entry->end()) continue;
      // An empty array passes the test, because all_of is true for no elements; that is how an
      // action saved with no inputs stays unbound.
      const bool names = list->is_array() && std::all_of(list->begin(), list->end(),
                                                         [](auto& v) { return v.is_string(); });
      if (!names) {
        Log::Warning("settings", "bindings of '{}': \"{}\" is not a list of names; default kept",
                     action.name, kSlotNames[i]);
        continue;
      }
      Inputs(action, kSlots[i]) = list->template get<std::vector<std::string>>();
    }
  }
  return bindings;
}

// Combines the bits of each fight action with an input down in this slot. Several may add up:
// heavy punch and heavy kick held together give the same bits as the "both heavies" button.
PlayerInput ControlBindings::Held(BindingSlot slot) const {
  // Each player's pad column reads that player's pad only.
  const int pad = slot == BindingSlot::Pad ? 1 : slot == BindingSlot::Player2Pad ? 2 : 0;
  PlayerInput input = 0;
  for (const ControlAction& action : actions) {
    if (action.bits == 0) continue;
    for (const std::string& name : Inputs(action, slot)) {
      // A press and release within one frame still counts for that frame.
      const bool held = pad != 0 ? Input::GetPadKey(pad, name) || Input::GetPadKeyDown(pad, name)
                                 : Input::GetKey(name) || Input::GetKeyDown(name);
      if (held) input |= action.bits;
    }
  }
  return input;
}

// Playing alone, player 1 may use either key set, but pad 2 is still not read. With two players
// the second key set belongs to player 2.
PlayerInput ControlBindings::Player1(bool twoPlayers) const {
  PlayerInput input = Held(BindingSlot::Key) | Held(BindingSlot::Pad);
  if (!twoPlayers) input |= Held(BindingSlot::Player2Key);
  return input;
}

PlayerInput ControlBindings::Player2() const {
  return Held(BindingSlot::Player2Key) | Held(BindingSlot::Player2Pad);
}

// `player` counts from 0 while pads count from 1, so player 0 is paired with pad 1. For player 1
// of two it gives "Keyboard (arrows) + Pad 2", or "Keyboard (arrows), no pad" when that pad is not
// connected.
std::string ControlBindings::DevicesLabel(int player, bool twoPlayers) const {
  const int pad = player == 1 ? 2 : 1;
  std::string keys = MovementKeys(*this, player == 1 ? BindingSlot::Player2Key : BindingSlot::Key);
  if (!twoPlayers) keys += ", " + MovementKeys(*this, BindingSlot::Player2Key);
  std::string label = "Keyboard (" + keys + ")";
  if (Input::IsPadConnected(pad)) return label + " + Pad " + std::to_string(pad);
  return label + ", no pad";
}

}  // namespace rb
