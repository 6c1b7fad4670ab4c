/*
 * Covers the way from physical keys and pads to fight inputs and menu buttons, along with
 * rebinding, conflict lookup and the saved JSON form. The device tests queue a key event, run a
 * frame so that the engine takes it in, and then read the bindings or the button. The table tests
 * need no frames: they edit a local copy of the defaults and inspect its lists. The last test
 * drives the held-input gate directly with bit masks.
 */
#include <gtest/gtest.h>

#include <string>

#include "fighting/Controls.h"

#include "tests/fighting/FightingFixture.h"

namespace rb {
namespace {

using namespace fighting;

// The fixture supplies engine_, Frames and log_; deriving from it only gives these tests their own
// suite name.
class ControlsTest : public test::FightingFixture {};

// Every default binding, held alone: what player 1 gets against the computer and with a second
// player, and what player 2 gets. Pad 1 is player 1's and pad 2 player 2's ("pad a" without a
// number is pad 1's).
TEST_F(ControlsTest, TheDefaultTableSplitsTheDevicesBetweenTwoPlayers) {
  const PlayerInput kBoth = kInputHP | kInputHK;
  // The arrows and keypad show why solo and player1 are separate columns: they serve player 1
  // alone, but pass to player 2 once there is one. Pad 2 is not lent out that way, so its solo
  // column is 0, and pad 3 reaches nobody.
  const struct {
    const char* key;
    PlayerInput solo, player1, player2;
  } cases[] = {
      {"w", kInputUp, kInputUp, 0},
      {"a", kInputLeft, kInputLeft, 0},
      {"s", kInputDown, kInputDown, 0},
      {"d", kInputRight, kInputRight, 0},
      {"j", kInputLP, kInputLP, 0},
      {"k", kInputLK, kInputLK, 0},
      {"u", kInputHP, kInputHP, 0},
      {"i", kInputHK, kInputHK, 0},
      {"l", kInputThrow, kInputThrow, 0},
      {"left", kInputLeft, 0, kInputLeft},
      {"up", kInputUp, 0, kInputUp},
      {"keypad 1", kInputLP, 0, kInputLP},
      {"keypad 5", kInputHK, 0, kInputHK},
      {"keypad 3", kInputThrow, 0, kInputThrow},
      {"pad up", kInputUp, kInputUp, 0},
      {"pad right", kInputRight, kInputRight, 0},
      {"stick down", kInputDown, kInputDown, 0},
      {"stick1 left", kInputLeft, kInputLeft, 0},
      {"pad a", kInputLP, kInputLP, 0},
      {"pad b", kInputLK, kInputLK, 0},
      {"pad1 x", kInputHP, kInputHP, 0},
      {"pad y", kInputHK, kInputHK, 0},
      {"pad leftshoulder", kInputThrow, kInputThrow, 0},
      {"pad rightshoulder", kBoth, kBoth, 0},
      {"pad2 up", 0, 0, kInputUp},
      {"stick2 down", 0, 0, kInputDown},
      {"pad2 a", 0, 0, kInputLP},
      {"pad2 y", 0, 0, kInputHK},
      {"pad2 leftshoulder", 0, 0, kInputThrow},
      {"pad2 rightshoulder", 0, 0, kBoth},
      {"pad3 a", 0, 0, 0},
      {"space", 0, 0, 0},
  };
  // A fresh default table is used, not the active one, so rebinding elsewhere cannot alter these
  // results.
  const ControlBindings controls = ControlBindings::Defaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The queued event shows in the bindings only after a frame has run.
    engine_->input().QueueKey(c.key, true);
    Frames(1);
    EXPECT_EQ(controls.Player1(false), c.solo);
    EXPECT_EQ(controls.Player1(true), c.player1);
    EXPECT_EQ(controls.Player2(), c.player2);
    // The key is released, and a frame run, before the next row; otherwise its bits would be mixed
    // into that row's result.
    engine_->input().QueueKey(c.key, false);
    Frames(1);
    EXPECT_EQ(controls.Player1(false), 0);
  }
}

// A rebound menu action drives the menus' button from its new key only; the key that chose it
// (already held) does not press it.
TEST_F(ControlsTest, RebindingAMenuActionMovesItsButtonToTheNewKey) {
  ControlBindings& bindings = ControlBindings::Active();
  // The key goes down before the binding exists, as when a player presses it to choose it.
  engine_->input().QueueKey("k", true);
  Frames(1);
  ASSERT_TRUE(bindings.Bind("menu down", BindingSlot::Key, "k"));
  // Bind changes the table; Install then passes it on to the engine's buttons.
  bindings.Install();
  Frames(1);
  EXPECT_FALSE(engine_->input().GetButton("Down"));  // held since before the binding
  // The release lets the first row below count as a new press of the same key.
  engine_->input().QueueKey("k", false);
  Frames(1);
  // Only the key slot was rebound, so the old "down" key goes dead while the pad and stick inputs
  // still work.
  const struct {
    const char* key;
    bool down;
  } cases[] = {{"k", true},          {"down", false},     {"pad down", true},
               {"stick down", true}, {"pad2 down", true}, {"stick2 down", true}};  // any pad
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    engine_->input().QueueKey(c.key, true);
    Frames(1);
    // GetButtonDown reports the press itself, so it is read right after the frame that takes the
    // key in.
    EXPECT_EQ(engine_->input().GetButtonDown("Down"), c.down);
    engine_->input().QueueKey(c.key, false);
    Frames(1);
    EXPECT_FALSE(engine_->input().GetButton("Down"));
  }
}

// A key slot takes only keyboard names and a pad slot only pad or stick names. Menu actions such
// as confirm have no player 2 slots, so even a fitting name is refused there.
TEST_F(ControlsTest, BindRefusesTheOtherDeviceAndSlotsAnActionLacks) {
  ControlBindings bindings = ControlBindings::Defaults();
  EXPECT_FALSE(bindings.Bind("confirm", BindingSlot::Key, "pad x"));
  EXPECT_FALSE(bindings.Bind("confirm", BindingSlot::Pad, "x"));
  EXPECT_FALSE(bindings.Bind("confirm", BindingSlot::Player2Key, "x"));
  EXPECT_FALSE(bindings.Bind("no such action", BindingSlot::Key, "x"));
  EXPECT_FALSE(bindings.Bind("confirm", BindingSlot::Player2Pad, "pad x"));
  EXPECT_FALSE(bindings.Bind("light punch", BindingSlot::Player2Pad, "x"));
  // A successful Bind replaces the slot's whole list, leaving one entry, and does not touch the
  // other slots.
  EXPECT_TRUE(bindings.Bind("light punch", BindingSlot::Pad, "stick up"));
  EXPECT_EQ(bindings.Find("light punch")->pads, std::vector<std::string>{"stick up"});
  // Player 2's inputs are stored without a pad number. The slot decides the pad, so "pad a" here
  // is what the device reports as "pad2 a".
  EXPECT_EQ(bindings.Find("light punch")->player2Pads, std::vector<std::string>{"pad a"});
  EXPECT_TRUE(bindings.Bind("light punch", BindingSlot::Player2Pad, "pad y"));
  EXPECT_EQ(bindings.Find("light punch")->player2Pads, std::vector<std::string>{"pad y"});
  // The refused calls above left confirm as it was.
  EXPECT_EQ(bindings.Find("confirm")->keys, std::vector<std::string>{"return"});
}

// Conflicts count where both actions act, for the same player's keys.
TEST_F(ControlsTest, ConflictsAreTheSameInputWhereBothActionsAct) {
  ControlBindings bindings = ControlBindings::Defaults();
  // No conflict is a null pointer, turned into an empty string here for easy comparison. The
  // result of Find is dereferenced unchecked, so the action name must exist.
  const auto conflict = [&](const char* action, BindingSlot slot, const char* input) {
    const ControlAction* other = bindings.ConflictOf(*bindings.Find(action), slot, input);
    return other ? other->name : std::string();
  };
  // "j" is light punch's own default; an action does not clash with itself.
  EXPECT_EQ(conflict("light punch", BindingSlot::Key, "j"), "");
  // The defaults share pad A between confirming in menus and punching in fights: no clash.
  EXPECT_EQ(conflict("confirm", BindingSlot::Pad, "pad a"), "");
  // Bind accepts an input that is already taken. Clashes are found only by asking ConflictOf, and
  // either of the two actions then names the other.
  ASSERT_TRUE(bindings.Bind("light kick", BindingSlot::Key, "j"));
  EXPECT_EQ(conflict("light punch", BindingSlot::Key, "j"), "light kick");
  EXPECT_EQ(conflict("light kick", BindingSlot::Key, "j"), "light punch");
  // Player 2's keypad key and player 1's key are different players.
  ASSERT_TRUE(bindings.Bind("throw", BindingSlot::Player2Key, "j"));
  EXPECT_EQ(conflict("throw", BindingSlot::Player2Key, "j"), "");
  // Confirm and back both act in menus, so sharing Return is a clash, unlike the shared pad A
  // above.
  ASSERT_TRUE(bindings.Bind("back", BindingSlot::Key, "return"));
  EXPECT_EQ(conflict("back", BindingSlot::Key, "return"), "confirm");
  // The two pads are different players; the pause takes any pad's Start.
  ASSERT_TRUE(bindings.Bind("heavy kick", BindingSlot::Player2Pad, "pad x"));
  EXPECT_EQ(conflict("heavy kick", BindingSlot::Player2Pad, "pad x"), "heavy punch");
  // Heavy kick is not bound to pad X in player 1's slot. ConflictOf judges the input it is given,
  // so a choice can be tested before it is bound.
  EXPECT_EQ(conflict("heavy kick", BindingSlot::Pad, "pad x"), "heavy punch");
  // Moving player 2's heavy punch away ends the clash, although player 1's heavy punch is still on
  // pad X.
  ASSERT_TRUE(bindings.Bind("heavy punch", BindingSlot::Player2Pad, "pad y"));
  EXPECT_EQ(conflict("heavy kick", BindingSlot::Player2Pad, "pad x"), "");
  ASSERT_TRUE(bindings.Bind("throw", BindingSlot::Player2Pad, "pad start"));
  EXPECT_EQ(conflict("throw", BindingSlot::Player2Pad, "pad start"), "pause");
}

TEST_F(ControlsTest, TheSettingsFileKeepsChangesAndBadEntriesKeepDefaults) {
  ControlBindings changed = ControlBindings::Defaults();
  ASSERT_TRUE(changed.Bind("heavy kick", BindingSlot::Key, "o"));
  const ControlBindings read = ControlBindings::FromJson(changed.ToJson());
  EXPECT_EQ(read.Find("heavy kick")->keys, std::vector<std::string>{"o"});
  // Slots that were not changed come through the round trip too.
  EXPECT_EQ(read.Find("heavy kick")->player2Keys, std::vector<std::string>{"keypad 5"});
  ASSERT_TRUE(changed.Bind("throw", BindingSlot::Player2Pad, "pad back"));
  EXPECT_EQ(ControlBindings::FromJson(changed.ToJson()).Find("throw")->player2Pads,
            std::vector<std::string>{"pad back"});

  // A settings file from before the second pad column: its pad inputs are player 1's.
  const ControlBindings old = ControlBindings::FromJson(nlohmann::json::parse(
      R"({"light punch": {"keys": ["j"], "player2Keys": ["keypad 1"], "pads": ["pad y"]}})"));
  EXPECT_EQ(old.Find("light punch")->pads, std::vector<std::string>{"pad y"});
  // A missing list falls back to its default; player 1's "pad y" is not copied across.
  EXPECT_EQ(old.Find("light punch")->player2Pads, std::vector<std::string>{"pad a"});

  // The log may already hold such lines, so only the increase is checked.
  const int before = log_.Count("default kept");
  // Two entries keep their defaults, which gives the count of 2: confirm has a string where a list
  // belongs, and back has a number in its list. The unknown action and the extra "colour" member
  // are passed over.
  const ControlBindings odd = ControlBindings::FromJson(nlohmann::json::parse(R"({
    "dance": {"keys": ["x"]},
    "confirm": {"keys": "space"},
    "back": {"pads": ["pad y", 3]},
    "pause": {"keys": ["f"], "colour": "red"}
  })"));
  EXPECT_EQ(log_.Count("default kept") - before, 2);
  EXPECT_EQ(odd.Find("confirm")->keys, std::vector<std::string>{"return"});
  // One bad element rejects the whole list, so the valid "pad y" beside it is not used.
  EXPECT_EQ(odd.Find("back")->pads, std::vector<std::string>{"pad b"});
  EXPECT_EQ(odd.Find("pause")->keys, std::vector<std::string>{"f"});
  // The unknown "dance" adds no action, and none is lost.
  EXPECT_EQ(odd.actions.size(), ControlBindings::Defaults().actions.size());
}

// The gate learns of a release only from the bits given to Pass, and each call can change what it
// still blocks, so the order of these calls matters. Right is freed by the second call, where it
// is absent, and punch by the call with 0.
TEST(HeldInputGateTest, SwallowsHeldBitsUntilEachIsReleased) {
  HeldInputGate gate;
  gate.Close(kInputLP | kInputRight);
  EXPECT_EQ(gate.Pass(kInputLP | kInputRight | kInputHK), kInputHK) << "new presses pass";
  EXPECT_EQ(gate.Pass(kInputLP), 0) << "right let go, punch still held";
  EXPECT_EQ(gate.Pass(kInputLP | kInputRight), kInputRight) << "right pressed again";
  EXPECT_EQ(gate.Pass(0), 0);
  EXPECT_EQ(gate.Pass(kInputLP), kInputLP) << "punch pressed again";
}

}  // namespace
}  // namespace rb
