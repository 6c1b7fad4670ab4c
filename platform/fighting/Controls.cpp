#include "fighting/Controls.h"

#include "engine/input/InputState.h"

namespace rb {

using namespace fighting;

ControlBindings ControlBindings::Defaults() {
  ControlBindings b;
  b.leftKeyboard = {{"w", kInputUp},    {"s", kInputDown}, {"a", kInputLeft},
                    {"d", kInputRight}, {"j", kInputLP},   {"k", kInputLK},
                    {"u", kInputHP},    {"i", kInputHK},   {"l", kInputThrow}};
  b.rightKeyboard = {{"up", kInputUp},       {"down", kInputDown},   {"left", kInputLeft},
                     {"right", kInputRight}, {"keypad 1", kInputLP}, {"keypad 2", kInputLK},
                     {"keypad 4", kInputHP}, {"keypad 5", kInputHK}, {"keypad 3", kInputThrow}};
  b.gamepad = {{"pad up", kInputUp},
               {"pad down", kInputDown},
               {"pad left", kInputLeft},
               {"pad right", kInputRight},
               {"stick up", kInputUp},
               {"stick down", kInputDown},
               {"stick left", kInputLeft},
               {"stick right", kInputRight},
               {"pad a", kInputLP},
               {"pad b", kInputLK},
               {"pad x", kInputHP},
               {"pad y", kInputHK},
               {"pad leftshoulder", kInputThrow},
               {"pad rightshoulder", static_cast<PlayerInput>(kInputHP | kInputHK)}};
  return b;
}

PlayerInput ControlBindings::Held(const std::vector<ControlBinding>& group) {
  PlayerInput input = 0;
  for (const ControlBinding& binding : group) {
    // A press and release within one frame still counts for that frame.
    if (Input::GetKey(binding.key) || Input::GetKeyDown(binding.key)) input |= binding.bits;
  }
  return input;
}

PlayerInput ControlBindings::Player1(bool twoPlayers) const {
  PlayerInput input = Held(leftKeyboard);
  if (!twoPlayers) input |= Held(rightKeyboard) | Held(gamepad);
  return input;
}

PlayerInput ControlBindings::Player2() const { return Held(rightKeyboard) | Held(gamepad); }

}  // namespace rb
