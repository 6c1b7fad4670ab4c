#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// A message or question box of the ads menu ("You left the ad before the reward.", "Remove
/// ads?"). One is up at a time: opening one puts away the others, so the newest result is the one
/// on screen. The "Cancel" input (Escape, gamepad B) puts the open one away, unless a full-screen
/// ad is on top. While one is up the menu starts no full-screen ad.
class AdsDialog : public Behaviour {
 public:
  /// Registers the class and its control actions.
  static void Register(TypeRegistry& registry);

  /// Puts away every other open dialog.
  void OnEnable() override;
  void OnDisable() override;
  /// Closes this dialog on the Cancel input when no full-screen ad is on top.
  void Update() override;
  /// Switches the dialog's object on.
  void Open();
  /// Switches the dialog's object off.
  void Close();

  /// True while some dialog is up.
  static bool AnyOpen();

 private:
  static std::vector<Ref<AdsDialog>> open_;
};

}  // namespace rb
