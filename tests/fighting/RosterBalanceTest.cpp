#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/FrameData.h"

namespace rb::fighting {
namespace {

constexpr std::array<const char*, 6> kRoster{"brann", "dmitri", "kaede", "moku", "rika", "vesper"};

BattleContent Load(const char* first, const char* second) {
  std::string error;
  auto content = LoadBattleContent(RB_CONTENT_DIR, first, second, error);
  EXPECT_TRUE(content) << error;
  return content ? *content : BattleContent{};
}

bool IsLight(const MoveContent& move) {
  return move.input.motionLength == 0 && move.input.stance != Stance::Air &&
         (move.input.buttons == kInputLP || move.input.buttons == kInputLK);
}

TEST(RosterBalanceTest, LightsArePlusOnHitAndJabsLeaveAGapOnBlock) {
  for (const char* name : kRoster) {
    SCOPED_TRACE(name);
    const FighterContent fighter = Load(name, name).fighters[0];
    for (const MoveContent& move : fighter.moves) {
      if (!IsLight(move)) continue;
      SCOPED_TRACE(move.name);
      EXPECT_GT(FrameAdvantage(move, move.hitstun), 0);
      // Blocked, the next jab must start later than the defender can act, or it is a loop.
      EXPECT_LT(FrameAdvantage(move, move.blockstun), move.startup);
    }
  }
}

TEST(RosterBalanceTest, EveryJabReachesEveryCroucher) {
  for (const char* attacker : kRoster) {
    const FighterContent fighter = Load(attacker, attacker).fighters[0];
    const MoveContent& jab = fighter.moves[fighter.FindMove("5LP")];
    for (const char* defender : kRoster) {
      SCOPED_TRACE(std::string(attacker) + " against " + defender);
      const Box crouch = Load(defender, defender).fighters[0].crouchHurt;
      EXPECT_LT(jab.hitBoxes.front().box.y, crouch.y + crouch.h);
    }
  }
}

/// Whether any of P1's ground normals, started on a frame of `from` onwards while P2 is still
/// in the air, hits.
bool AnyNormalJuggles(const BattleState& from, const BattleContent& content) {
  const FighterContent& fighter = content.fighters[0];
  for (PlayerInput press : {kInputLP, kInputHP, kInputLK, kInputHK}) {
    for (int delay = 0; delay < 20; ++delay) {
      BattleState probe = from;
      for (int frame = 0; frame < delay; ++frame) Step(probe, content, 0, 0);
      if (!probe.fighters[1].airHit || !Actionable(probe.fighters[0], fighter)) continue;
      for (int frame = 0; frame < 40; ++frame) {
        for (const BattleEvent& event : Step(probe, content, frame == 0 ? press : 0, 0)) {
          if (event.type == BattleEventType::Hit && event.side == 0) return true;
        }
      }
    }
  }
  return false;
}

TEST(RosterBalanceTest, EveryCrouchingLauncherLeadsToAJuggle) {
  for (const char* name : kRoster) {
    SCOPED_TRACE(name);
    BattleContent content = Load(name, "kaede");
    content.rules.introFrames = 1;
    BattleState state = NewBattle(content, MakeSetup(content, 1));
    while (state.phase == RoundPhase::Intro) Step(state, content, 0, 0);
    state.fighters[0].x = -40 * kSubUnits;
    state.fighters[1].x = 40 * kSubUnits;
    bool launched = false;
    for (int frame = 0; frame < 30 && !launched; ++frame) {
      Step(state, content, frame == 0 ? (kInputDown | kInputHP) : kInputDown, 0);
      launched = state.fighters[1].airHit != 0;
    }
    ASSERT_TRUE(launched);
    while (!Actionable(state.fighters[0], content.fighters[0]) && state.fighters[1].airHit) {
      Step(state, content, 0, 0);
    }
    EXPECT_TRUE(AnyNormalJuggles(state, content));
  }
}

}  // namespace
}  // namespace rb::fighting
