#pragma once
#include <set>
#include <string>

namespace rb {

class InputState;

/// A scenario's virtual gamepads. Virtual pad N is a device of its own (identity "virtual pad N"),
/// numbered by the engine's input as a real pad is (the order they were plugged in). Pad 1 is
/// plugged in from the start, as a pad already plugged in when the game starts, so `pad a` works
/// without a `pad plug` line.
class ScenarioPads {
 public:
  /// Plugs into `input` the pads plugged in that it does not know (a fresh engine: the run's
  /// start, a restart); the runner calls it before every line.
  void Sync(InputState& input) const;
  /// Plugs virtual pad `pad` in (or unplugs it); an error text when it already is (or is not).
  std::string Plug(int pad, InputState& input);
  std::string Unplug(int pad, InputState& input);
  /// The engine's number of virtual pad `pad`, 0 when it is not plugged in.
  static int Number(int pad, const InputState& input);

 private:
  static int Device(int pad) { return -pad; }  // below every real pad's id
  std::set<int> plugged_{1};
};

}  // namespace rb
