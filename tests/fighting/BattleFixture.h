#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"

namespace rb::fighting {

/// Back for player 2, who starts on the right facing left.
constexpr PlayerInput kP2Back = kInputRight;

/// The shipped fighters (Kaede as P1, Brann as P2) with a one-frame intro, and helpers that
/// place them and drive frames.
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto loaded = LoadBattleContent(RB_CONTENT_DIR, "kaede", "brann", error);
    ASSERT_TRUE(loaded) << error;
    content = *loaded;
    content.rules.introFrames = 1;
    Restart(MakeSetup(content, 7));
  }

  void Restart(const MatchSetup& setup) {
    state = NewBattle(content, setup);
    while (state.phase == RoundPhase::Intro) Step(state, content, 0, 0);
  }

  /// Both fighters on the ground `distance` pixels apart, P1 on the left, idle.
  void Place(double distance) {
    for (int side = 0; side < 2; ++side) {
      FighterState& fighter = state.fighters[side];
      fighter.x = static_cast<int32_t>((side == 0 ? -distance : distance) * kSubUnits / 2);
      fighter.facing = static_cast<int8_t>(side == 0 ? 1 : -1);
    }
  }

  int MoveIndex(int side, const std::string& name) const {
    int index = content.fighters[side].FindMove(name);
    EXPECT_GE(index, 0) << name;
    return index;
  }

  StepEvents Frame(PlayerInput p1 = 0, PlayerInput p2 = 0) { return Step(state, content, p1, p2); }

  /// The first event of `type` in `events`, if any.
  static std::optional<BattleEvent> Find(const StepEvents& events, BattleEventType type) {
    for (const BattleEvent& event : events) {
      if (event.type == type) return event;
    }
    return std::nullopt;
  }

  BattleContent content;
  BattleState state;
};

}  // namespace rb::fighting
