#pragma once
#include <cstdint>

namespace rb::fighting {

/// One frame of one player's controls as a bitmask of the Input* bits. Directions are absolute
/// (left and right on screen); they are read relative to the fighter's facing when a move is
/// looked up, so the history stays valid when the fighters cross.
using PlayerInput = uint8_t;

inline constexpr PlayerInput kInputUp = 1 << 0;
inline constexpr PlayerInput kInputDown = 1 << 1;
inline constexpr PlayerInput kInputLeft = 1 << 2;
inline constexpr PlayerInput kInputRight = 1 << 3;
inline constexpr PlayerInput kInputLP = 1 << 4;
inline constexpr PlayerInput kInputHP = 1 << 5;
inline constexpr PlayerInput kInputLK = 1 << 6;
inline constexpr PlayerInput kInputHK = 1 << 7;
inline constexpr PlayerInput kInputDirections = kInputUp | kInputDown | kInputLeft | kInputRight;
inline constexpr PlayerInput kInputButtons = kInputLP | kInputHP | kInputLK | kInputHK;
/// The throw is light punch and light kick together.
inline constexpr PlayerInput kInputThrow = kInputLP | kInputLK;

/// The held direction in numpad notation relative to `facing` (+1 faces right, -1 left):
/// 6 is forward, 4 back, 2 down, 8 up, 5 neutral. Opposite directions held together cancel out.
constexpr int Numpad(PlayerInput input, int facing) {
  int horizontal = ((input & kInputRight) ? 1 : 0) - ((input & kInputLeft) ? 1 : 0);
  int vertical = ((input & kInputUp) ? 1 : 0) - ((input & kInputDown) ? 1 : 0);
  if (facing < 0) horizontal = -horizontal;
  return 5 + horizontal + 3 * vertical;
}

/// The absolute direction bits for numpad direction `numpad` seen by a fighter facing `facing`.
constexpr PlayerInput FromNumpad(int numpad, int facing) {
  int horizontal = (numpad - 1) % 3 - 1;
  int vertical = (numpad - 1) / 3 - 1;
  if (facing < 0) horizontal = -horizontal;
  PlayerInput bits = 0;
  if (horizontal > 0) bits |= kInputRight;
  if (horizontal < 0) bits |= kInputLeft;
  if (vertical > 0) bits |= kInputUp;
  if (vertical < 0) bits |= kInputDown;
  return bits;
}

}  // namespace rb::fighting
