#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// The developer tools (the ad tests): a panel a player does not come across, hidden until
/// Ctrl+Shift+D (either Ctrl, either Shift) is pressed on any screen; the same keys or the
/// panel's Close button hide it again. The behaviour sits on an object that stays active, so it
/// hears the keys while its panel is hidden.
class DeveloperPanel : public Behaviour {
 public:
  /// Registers the class, its panel field and its Toggle action.
  static void Register(TypeRegistry& registry);

  /// Shows or hides the panel on Ctrl+Shift+D.
  void Update() override;
  /// Shows the panel when hidden, hides it when shown.
  void Toggle();

  /// The panel shown and hidden (inactive while hidden).
  Ref<GameObject> panel;
};

}  // namespace rb
