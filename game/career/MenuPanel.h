#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Button.h"

namespace rb {

class TypeRegistry;

/// A pop-up panel of the main menu (the player panel, the profile, the calendar, the
/// achievements): opened by its menu button with the focus on its first control, put away by
/// its close button or the "Cancel" input (Escape, gamepad B), which gives the focus back to
/// the menu button it came from. Cancel acts only while this panel is the screen's dialog on
/// top (not under the reward chest) and no text is being typed.
class MenuPanel : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Notes a Cancel press.
  void Update() override;
  /// Puts the panel away after a Cancel press.
  void LateUpdate() override;
  /// Shows the panel and focuses firstSelected.
  void Open();
  /// Hides the panel and focuses the control that opened it.
  void Close();

  /// The control focused when the panel opens.
  Ref<Button> firstSelected;

 private:
  Ref<Button> openedFrom_;
  bool closeAfterUi_ = false;
};

}  // namespace rb
