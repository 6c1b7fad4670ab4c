#pragma once
#include <string>
#include <vector>

#include "fighting/battle/PlayerInput.h"

namespace rb {

/// One control: the engine key name that drives it and the battle input bits it holds down
/// (one bit for a direction or a button, two for a shortcut such as the throw).
struct ControlBinding {
  std::string key;
  fighting::PlayerInput bits = 0;
};

/// Every battle control in one table, grouped by device so a settings file can replace a group.
/// Key names are the engine's: keyboard keys by their lower-case names ("w", "keypad 1"), a
/// gamepad's buttons as "pad a" / "pad b" / "pad x" / "pad y" / "pad leftshoulder" /
/// "pad rightshoulder" / "pad up" ... (the D-pad) and its left stick as "stick up" / "stick down"
/// / "stick left" / "stick right".
///
/// Defaults:
///   left keyboard   W A S D move, J K U I light punch, light kick, heavy punch, heavy kick,
///                   L throw (light punch + light kick)
///   right keyboard  arrows move, keypad 1 2 4 5 the four attacks, keypad 3 throw
///   gamepad         D-pad and left stick move, A B X Y the four attacks, left shoulder throw,
///                   right shoulder both heavies
/// Against the computer (or the training dummy) player 1 has all three; with a second player on
/// this machine, player 1 has the left keyboard and player 2 the right keyboard and the gamepad
/// (the D-pad also steers the menus through the arrow keys, so the gamepad goes with the arrows).
struct ControlBindings {
  std::vector<ControlBinding> leftKeyboard;
  std::vector<ControlBinding> rightKeyboard;
  std::vector<ControlBinding> gamepad;

  static ControlBindings Defaults();
  /// The bits of every binding in `group` whose key is held now or went down this frame (the
  /// engine's input).
  static fighting::PlayerInput Held(const std::vector<ControlBinding>& group);
  /// Player 1 and player 2's held controls this frame; `twoPlayers` splits the devices.
  fighting::PlayerInput Player1(bool twoPlayers) const;
  fighting::PlayerInput Player2() const;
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
