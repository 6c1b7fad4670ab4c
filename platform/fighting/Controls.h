#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fighting/battle/PlayerInput.h"

namespace rb {

/// Where an action acts: on the menus' buttons, in a fight, or both.
enum ControlContext : unsigned { kInMenus = 1, kInFights = 2 };

/// One action the player can bind: a menu button, a fight input, or both.
///
/// Inputs are the engine's key names: keyboard keys by their lower-case names ("w", "keypad 1",
/// "return"), a gamepad's buttons as "pad a" / "pad b" / "pad x" / "pad y" / "pad start" /
/// "pad leftshoulder" / "pad rightshoulder" / "pad up" ... (the D-pad) and its left stick as
/// "stick up" / "stick down" / "stick left" / "stick right".
struct ControlAction {
  std::string name;                ///< its name in the settings file ("confirm", "light punch")
  std::string label;               ///< what the settings screen shows
  std::string button;              ///< the input button it holds for the menus ("Submit"), or empty
  fighting::PlayerInput bits = 0;  ///< the battle input it holds, or 0
  unsigned context = kInMenus;     ///< ControlContext bits
  std::vector<std::string> keys;   ///< keyboard keys (player 1's with two players)
  std::vector<std::string> player2Keys;  ///< player 2's keyboard keys (fight actions only)
  std::vector<std::string> pads;         ///< gamepad buttons and stick directions: any pad's in the
                                         ///< menus, pad 1's in a fight
  std::vector<std::string> player2Pads;  ///< pad 2's in a fight (fight actions only)
};

/// Which inputs of an action a binding sets.
enum class BindingSlot { Key, Player2Key, Pad, Player2Pad };

/// The one action map: every menu button and battle control with its keys and gamepad
/// inputs. The menus read its buttons through the engine's input (Install), the battle reads
/// Player1 / Player2; the settings file keeps the player's changes (ToJson / FromJson).
///
/// Defaults:
///   menus   arrows / D-pad and left stick move, Enter / A confirm, Escape / B back,
///           Escape or P / Start pause (in a fight; in the pause menu it resumes)
///   fight   W A S D move, J K U I light punch, light kick, heavy punch, heavy kick, L throw
///           (light punch + light kick); player 2's keys: arrows, keypad 1 2 4 5, keypad 3;
///           gamepad: D-pad and left stick, A B X Y, left shoulder throw, right shoulder both
///           heavies
/// Pad N is player N in a fight (the engine's input numbers the pads in the order they were
/// plugged in), each with their own pad column; the menus take any pad. Against the computer (or
/// the training dummy) player 1 has both sets of keys and pad 1; with a second player on this
/// machine, player 1 has the first keys and pad 1, player 2 the second keys and pad 2.
class ControlBindings {
 public:
  static ControlBindings Defaults();
  /// The running game's bindings (the defaults until the app reads the settings file).
  static ControlBindings& Active();

  /// The action named, or null.
  ControlAction* Find(std::string_view name);
  const ControlAction* Find(std::string_view name) const;
  /// The inputs of `action` that `slot` names.
  static std::vector<std::string>& Inputs(ControlAction& action, BindingSlot slot);
  static const std::vector<std::string>& Inputs(const ControlAction& action, BindingSlot slot);
  /// How the screens name an input: "W", "Enter", "Esc", "Keypad 1", "A", "D-pad up",
  /// "Stick left", "LB" ...
  static std::string InputLabel(std::string_view input);
  /// Whether `input` is a gamepad's ("pad ..." or "stick ...").
  static bool IsPadInput(std::string_view input);
  /// Whether `slot` holds gamepad inputs.
  static bool IsPadSlot(BindingSlot slot);
  /// Makes `input` the only input of `slot` on the action named; false when there is no such
  /// action, the slot is not one it has, or the input is of the other device.
  bool Bind(std::string_view action, BindingSlot slot, const std::string& input);
  /// Another action acting where `action` acts that also uses `input` (same player), or null.
  const ControlAction* ConflictOf(const ControlAction& action, BindingSlot slot,
                                  std::string_view input) const;

  /// Binds every menu button to its action's keys and gamepad inputs on the running engine's
  /// input (InputState::BindButton).
  void Install() const;

  /// Every action's inputs, by action name.
  nlohmann::json ToJson() const;
  /// The defaults with the inputs `json` holds for known actions; unknown actions are ignored,
  /// and an entry that is not a list of names is one warning line and keeps its default.
  static ControlBindings FromJson(const nlohmann::json& json);

  /// Player 1 and player 2's held controls this frame; `twoPlayers` splits the keyboard.
  fighting::PlayerInput Player1(bool twoPlayers) const;
  fighting::PlayerInput Player2() const;
  /// What drives player `player` (0 or 1) now, for the fighter selection: "Keyboard (WASD) +
  /// Pad 1", "Keyboard (arrows), no pad" ... (with one player, player 1 has both sets of keys).
  std::string DevicesLabel(int player, bool twoPlayers) const;

  std::vector<ControlAction> actions;

 private:
  fighting::PlayerInput Held(BindingSlot slot) const;
};

/// Keeps controls that were already held when a fight started or resumed out of it until they
/// are let go, so the button that confirmed a menu choice or closed the pause does not act.
class HeldInputGate {
 public:
  /// Swallows everything in `held` from now until each bit is released.
  void Close(fighting::PlayerInput held) { swallowed_ = held; }
  /// `held` without the bits still swallowed; a released bit counts again from its next press.
  fighting::PlayerInput Pass(fighting::PlayerInput held) {
    swallowed_ &= held;
    return static_cast<fighting::PlayerInput>(held & ~swallowed_);
  }

 private:
  fighting::PlayerInput swallowed_ = 0;
};

}  // namespace rb
