/*
 * Remembers which virtual pads are plugged in, apart from the engine's input, so that Sync can
 * connect them again to an input that has not seen them.
 */
#include "app/ScenarioPads.h"

#include "engine/input/InputState.h"

namespace rb {

namespace {
std::string Identity(int pad) { return "virtual pad " + std::to_string(pad); }
}  // namespace

void ScenarioPads::Sync(InputState& input) const {
  for (int pad : plugged_) {
    // Number 0 means this input does not know the device; pads it already knows keep their
    // connection and number.
    if (input.PadNumber(Device(pad)) == 0) input.ConnectPad(Device(pad), Identity(pad));
  }
}

std::string ScenarioPads::Plug(int pad, InputState& input) {
  if (!plugged_.insert(pad).second) return "virtual pad " + std::to_string(pad) + " is plugged in";
  input.ConnectPad(Device(pad), Identity(pad));
  return "";
}

std::string ScenarioPads::Unplug(int pad, InputState& input) {
  if (plugged_.erase(pad) == 0) return "virtual pad " + std::to_string(pad) + " is not plugged in";
  input.DisconnectPad(Device(pad));
  return "";
}

int ScenarioPads::Number(int pad, const InputState& input) { return input.PadNumber(Device(pad)); }

}  // namespace rb
