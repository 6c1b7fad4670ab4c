#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "fighting/Controls.h"
#include "fighting/FightingScreen.h"

namespace rb {

class TypeRegistry;

/// The rebinding list on the settings screen: one row per action of the action map
/// (ControlBindings::Active()) with a button for its key, player 2's key (fight actions), player
/// 1's pad input (any pad's in the menus) and player 2's pad input (fight actions). Choosing one
/// shows "press a key…" (or "press a button…"); the next key, or gamepad button, becomes that input
/// alone, and a press on the other device leaves it as it was. An input another action uses where
/// this one acts shows in red on both. Every change is bound at once and written to the settings
/// file. The rows' buttons are named for the action and slot: "menu-down-key",
/// "light-punch-player2", "throw-pad", "throw-pad2". A button pressed on any pad binds either pad
/// column.
class BindingsPanel : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Builds the rows (once) and shows the bindings.
  void Start() override;
  /// While waiting for a press, takes the first key that goes down.
  void Update() override;

  /// Waits for the next press for `slot` of the action named.
  void BeginRebind(const std::string& action, BindingSlot slot);
  /// Every action back to its default inputs.
  void RestoreDefaults();
  /// True while waiting for a press, and until the screen's next fixed step after it, so the
  /// press that chose a binding does not act on the screen too.
  bool TakesInput();

  /// The screen the rows' buttons join (for its navigation and focus frame).
  Ref<FightingScreen> screen;
  /// The first row's centre height and the distance between rows (reference pixels).
  float firstRowY = 195;
  float rowHeight = 24;
  int fontSize = 17;
  Color textColor{1, 1, 1, 1};
  Color conflictColor{1, 0.32f, 0.28f, 1};
  Color buttonColor{0.15f, 0.2f, 0.22f, 1};

 private:
  struct Slot {
    std::string action;
    BindingSlot slot;
    Ref<Button> button;
    Ref<Text> label;
  };
  void Build();
  void Refresh();
  void Finish(bool changed);
  Slot* Waiting();
  std::vector<Slot> slots_;
  int waiting_ = -1;             // index into slots_, -1 when not waiting
  std::uint64_t waitFrom_ = 0;   // the first frame whose presses count
  std::uint64_t unblockAt_ = 0;  // the frame the UI takes input again (0: not blocked by us)
  bool swallowNextStep_ = false;
};

}  // namespace rb
