/*
 * Answers from a ring of recorded frames whether a move, button press or dash was just entered.
 * Record fills one slot a frame, and the queries search back from now_, turning old directions by
 * the current facing. TakeMove joins the button and motion checks, then marks the press consumed
 * in the shared history, so later queries pass over it.
 */
#include "fighting/battle/InputReader.h"

#include <algorithm>

namespace rb::fighting {
namespace {

uint32_t Slot(int64_t frame) { return static_cast<uint32_t>(frame) % InputHistory::kFrames; }

}  // namespace

void InputReader::Record(InputHistory& history, uint32_t frame, PlayerInput input) {
  history.held[Slot(frame)] = input;
  // Marks left in this slot from kFrames earlier would hide new presses.
  history.consumed[Slot(frame)] = 0;
}

PlayerInput InputReader::Held(int64_t frame) const {
  if (frame < 0 || frame <= now_ - static_cast<int64_t>(InputHistory::kFrames)) return 0;
  return history_.held[Slot(frame)];
}

PlayerInput InputReader::FreshPresses(int64_t frame) const {
  if (frame < 0 || frame <= now_ - static_cast<int64_t>(InputHistory::kFrames)) return 0;
  PlayerInput pressed = Held(frame) & ~Held(frame - 1) & kInputButtons;
  return pressed & ~history_.consumed[Slot(frame)];
}

void InputReader::Consume(int64_t frame, PlayerInput buttons) {
  history_.consumed[Slot(frame)] |= buttons;
}

bool InputReader::ButtonsMatch(const MoveInput& input, int64_t frame) const {
  PlayerInput fresh = FreshPresses(frame) & input.buttons;
  if (fresh == 0) return false;
  // Held ignores consumption, so LP on frame 10 and LK on 11, both still held, match on 11.
  return input.anyButton || (Held(frame) & input.buttons) == input.buttons;
}

int64_t InputReader::FindDirection(int numpad, int64_t from, int window) const {
  for (int64_t frame = from; frame >= std::max<int64_t>(0, from - window); --frame) {
    if (Numpad(Held(frame), facing_) == numpad) return frame;
  }
  return -1;
}

bool InputReader::MotionEndsAt(const MoveInput& input, int64_t frame) const {
  // Walk the motion backwards from the press: each direction must show up within the leniency
  // window before the one after it, so a quick motion passes and a slow one does not.
  int64_t at = frame;
  for (int step = input.motionLength - 1; step >= 0; --step) {
    at = FindDirection(input.motion[step], at, input.leniency);
    if (at < 0) return false;
    // Steps must lie strictly earlier: for 2, 3, 6 with a press on 20 and leniency 8, 6 at 20, 3
    // at 18 and 2 at 15 pass.
    --at;
  }
  return true;
}

bool InputReader::TakeMove(const MoveInput& input, int buffer) {
  // The newest press wins; a buffer of 4 at frame 100 covers 100 down to 96.
  for (int64_t frame = now_; frame >= std::max<int64_t>(0, now_ - buffer); --frame) {
    if (!ButtonsMatch(input, frame)) continue;
    if (input.motionLength > 0 && !MotionEndsAt(input, frame)) continue;
    Consume(frame, FreshPresses(frame) & input.buttons);
    return true;
  }
  return false;
}

bool InputReader::TakeButtons(PlayerInput buttons, int window) {
  MoveInput input;
  input.buttons = buttons;
  return TakeMove(input, window);
}

bool InputReader::DashTapped(int numpad, int window) const {
  if (Numpad(Held(now_), facing_) != numpad || Numpad(Held(now_ - 1), facing_) == numpad) {
    return false;
  }
  // A 5 must lie between the taps: 6, 5, 5, 6 passes, while 6, 3, 6 fails.
  int64_t released = -1;
  for (int64_t frame = now_ - 1; frame >= std::max<int64_t>(0, now_ - window); --frame) {
    int direction = Numpad(Held(frame), facing_);
    if (direction == numpad && released >= 0) return true;
    if (direction == 5)
      released = frame;
    else if (direction != numpad)
      return false;
  }
  return false;
}

}  // namespace rb::fighting
