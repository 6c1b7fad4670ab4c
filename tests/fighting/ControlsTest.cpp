#include <gtest/gtest.h>

#include <string>

#include "fighting/Controls.h"

#include "tests/fighting/FightingFixture.h"

namespace rb {
namespace {

using namespace fighting;

class ControlsTest : public test::FightingFixture {};

// Every default binding, held alone: what player 1 gets against the computer and with a second
// player, and what player 2 gets.
TEST_F(ControlsTest, TheDefaultTableSplitsTheDevicesBetweenTwoPlayers) {
  const PlayerInput kBoth = kInputHP | kInputHK;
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
      {"pad up", kInputUp, 0, kInputUp},
      {"pad right", kInputRight, 0, kInputRight},
      {"stick down", kInputDown, 0, kInputDown},
      {"stick left", kInputLeft, 0, kInputLeft},
      {"pad a", kInputLP, 0, kInputLP},
      {"pad b", kInputLK, 0, kInputLK},
      {"pad x", kInputHP, 0, kInputHP},
      {"pad y", kInputHK, 0, kInputHK},
      {"pad leftshoulder", kInputThrow, 0, kInputThrow},
      {"pad rightshoulder", kBoth, 0, kBoth},
      {"space", 0, 0, 0},
  };
  const ControlBindings controls = ControlBindings::Defaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    engine_->input().QueueKey(c.key, true);
    Frames(1);
    EXPECT_EQ(controls.Player1(false), c.solo);
    EXPECT_EQ(controls.Player1(true), c.player1);
    EXPECT_EQ(controls.Player2(), c.player2);
    engine_->input().QueueKey(c.key, false);
    Frames(1);
    EXPECT_EQ(controls.Player1(false), 0);
  }
}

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
