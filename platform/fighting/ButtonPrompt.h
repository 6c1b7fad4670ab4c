#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

#include "engine/input/InputState.h"

namespace rb {

class TypeRegistry;

/// A hint line that names the controls of the device the player used last: the object's Text
/// shows `keyboard` or `gamepad`, with every "{action}" replaced by that action's first key or
/// gamepad input in the action map ("{confirm}: choose" reads "Enter: choose" or "A: choose").
/// It is written again when shown and when the player changes device.
class ButtonPrompt : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnEnable() override;
  void Update() override;

  /// The hint with "{action}" names, for each device.
  std::string keyboard;
  std::string gamepad;

  /// `line` with its "{action}" names replaced for `device`; an unknown name stays as written.
  static std::string Fill(const std::string& line, InputDevice device);

 private:
  void Show(InputDevice device);
  std::optional<InputDevice> shown_;
};

}  // namespace rb
