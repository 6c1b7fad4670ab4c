/*
 * Steps the battle simulation one frame at a time with chosen inputs and checks the state and
 * events that come out, mostly against the numbers in the loaded fighter content, not fixed
 * values. The tests share the fixture's `state` and `content`: a loop over cases calls SetUp again
 * for a fresh battle, then places the fighters, and only then overwrites fields such as gauge or
 * stun, which a later SetUp would undo. The advantage test stops at the frame of contact and hands
 * a copy of the state to a helper that steps it on its own.
 */
#include <array>
#include <fmt/format.h>
#include <string>

#include "fighting/battle/FrameData.h"

#include "tests/fighting/BattleFixture.h"

namespace rb::fighting {
namespace {

// P1 (Kaede) stands on the left facing right; P2 (Brann) on the right facing left, so P2's
// "back" is right.
constexpr PlayerInput kP2DownBack = kInputRight | kInputDown;

// The press frame is already move frame 1, so loop frame n shows move frame n + 1. With a startup
// of 4 the first active frame is move frame 5, reached on loop frame 4, which is why the hit is
// expected at exactly `startup`.
TEST_F(BattleTest, LightPunchActsInItsPressFrameAndHitsOnItsFirstActiveFrame) {
  const MoveContent& jab = content.fighters[0].moves[MoveIndex(0, "5LP")];
  Place(110);
  StepEvents first = Frame(kInputLP);
  EXPECT_EQ(state.fighters[0].move, MoveIndex(0, "5LP"));
  EXPECT_EQ(state.fighters[0].moveFrame, 1);
  // A hit in the press frame itself is recorded as 0, so one that comes too early fails the
  // comparison below.
  int hitAt = Find(first, BattleEventType::Hit) ? 0 : -1;
  for (int frame = 1; frame <= jab.Total() && hitAt < 0; ++frame) {
    if (Find(Frame(), BattleEventType::Hit)) hitAt = frame;
  }
  EXPECT_EQ(hitAt, jab.startup);

  // Just out of reach, the same press touches nothing.
  SetUp();
  Place(130);
  Frame(kInputLP);
  for (int frame = 1; frame <= jab.Total(); ++frame)
    EXPECT_FALSE(Find(Frame(), BattleEventType::Hit));
}

TEST_F(BattleTest, HitstopFreezesBothFightersThenStunCountsDown) {
  const MoveContent& jab = content.fighters[0].moves[MoveIndex(0, "5LP")];
  Place(110);
  // Runs startup + 1 frames, the press included, and so ends on the frame of the hit; the two
  // snapshots below are the state as the freeze begins.
  for (int frame = 0; frame <= jab.startup; ++frame) Frame(frame == 0 ? kInputLP : 0);
  const FighterState attacker = state.fighters[0];
  const FighterState defender = state.fighters[1];
  // The stun is still whole on the hit frame; its first count comes after the hitstop, as the last
  // check of this test shows.
  ASSERT_EQ(defender.hitstun, jab.hitstun);
  for (int frame = 0; frame < jab.hitstop; ++frame) {
    Frame();
    EXPECT_EQ(state.fighters[0].moveFrame, attacker.moveFrame);
    EXPECT_EQ(state.fighters[1].hitstun, defender.hitstun);
    EXPECT_EQ(state.fighters[1].x, defender.x);
  }
  // The first frame after the freeze moves both sides on by exactly one, so no frame is lost or
  // doubled.
  Frame();
  EXPECT_EQ(state.fighters[0].moveFrame, attacker.moveFrame + 1);
  EXPECT_EQ(state.fighters[1].hitstun, defender.hitstun - 1);
}

TEST_F(BattleTest, NormalsCancelIntoSpecialsOnlyAfterContact) {
  // 236+LP entered during the jab's hitstop: on a hit it cancels into the fireball; on a whiff
  // the press is long gone by the time the jab recovers.
  for (double distance : {100.0, 200.0}) {
    SetUp();
    Place(distance);
    // One entry a frame: the jab at 0, neutral until 3, then down, down-forward and forward with
    // the punch on frames 4 to 6.
    const PlayerInput inputs[] = {
        kInputLP, 0, 0, 0, kInputDown, kInputDown | kInputRight, kInputRight | kInputLP};
    bool fired = false;
    for (int frame = 0; frame < 40; ++frame) {
      PlayerInput input = frame < 7 ? inputs[frame] : 0;
      // Keeps the result once set, since the event is reported only in the frame of firing and the
      // loop runs on.
      fired |= Find(Frame(input), BattleEventType::ProjectileFired).has_value();
    }
    EXPECT_EQ(fired, distance == 100.0) << distance;
  }
}

TEST_F(BattleTest, SuperNeedsAFullGaugeAndSpendsIt) {
  const int super = MoveIndex(0, "236236P");
  const int32_t cost = content.fighters[0].moves[super].gaugeCost;
  // One point short and exactly enough, the two sides of the limit.
  for (int32_t gauge : {cost - 1, cost}) {
    SetUp();
    Place(300);
    state.fighters[0].gauge = gauge;
    const PlayerInput motion[] = {kInputDown, kInputDown | kInputRight, kInputRight,
                                  kInputDown, kInputDown | kInputRight, kInputRight | kInputHP};
    for (PlayerInput input : motion) Frame(input);
    if (gauge >= cost) {
      EXPECT_EQ(state.fighters[0].move, super);
      // Exactly zero because the gauge started at the cost; a super that gave gauge back on its
      // first frame would fail here.
      EXPECT_EQ(state.fighters[0].gauge, 0);
    } else {
      // Short of gauge, the press starts the heavy punch instead and nothing is spent.
      EXPECT_EQ(state.fighters[0].move, MoveIndex(0, "5HP"));
      // Not an equality, so gauge gained along the way is allowed.
      EXPECT_GE(state.fighters[0].gauge, gauge);
    }
  }
}

/// Per side, how many frames from `from` until a light kick pressed on that frame starts; on
/// each frame Actionable must say whether it will.
std::array<int, 2> FramesUntilActing(BattleState from, const BattleContent& content) {
  // Looked up per fighter, since the same move may have a different index in each move list.
  int kick = content.fighters[0].FindMove("5LK");
  int otherKick = content.fighters[1].FindMove("5LK");
  // -1 marks a side that has not acted yet, and is also what comes back if it can't act within 120
  // frames.
  std::array<int, 2> result{-1, -1};
  for (int frame = 1; frame <= 120 && (result[0] < 0 || result[1] < 0); ++frame) {
    for (int side = 0; side < 2; ++side) {
      if (result[side] >= 0) continue;
      bool actionable = Actionable(from.fighters[side], content.fighters[side]);
      // The kick is tried on a copy while `from` goes on without input, so a press that comes too
      // early can't linger and affect later frames.
      BattleState probe = from;
      Step(probe, content, side == 0 ? kInputLK : 0, side == 1 ? kInputLK : 0);
      const FighterState& fighter = probe.fighters[side];
      // Move frame 1 tells a kick that starts now from one already under way, as when the attacker
      // is still in the 5LK being measured.
      bool acted = fighter.move == (side == 0 ? kick : otherKick) && fighter.moveFrame == 1;
      EXPECT_EQ(actionable, acted) << "side " << side << ", frame " << frame;
      if (acted) result[side] = frame;
    }
    Step(from, content, 0, 0);
  }
  return result;
}

// `defenderHolds` also picks the expected outcome: anything but 0 must be a block.
struct AdvantageCase {
  const char* move;
  PlayerInput press;
  PlayerInput defenderHolds;  // 0: takes the hit
};

TEST_F(BattleTest, AdvantageOnHitAndBlockIsWhatTheFrameDataSays) {
  const AdvantageCase cases[] = {
      {"5LP", kInputLP, 0},
      {"5LP", kInputLP, kP2Back},
      {"5LK", kInputLK, 0},
      {"5LK", kInputLK, kP2Back},
      {"5HP", kInputHP, 0},
      {"5HP", kInputHP, kP2Back},
      {"5HK", kInputHK, 0},
      {"5HK", kInputHK, kP2Back},
      {"2LK", kInputLK | kInputDown, 0},
      {"2LK", kInputLK | kInputDown, kP2DownBack},
  };
  std::string table = FrameDataTable(content);
  for (const AdvantageCase& test : cases) {
    SCOPED_TRACE(std::string(test.move) + (test.defenderHolds ? " blocked" : " on hit"));
    SetUp();
    Place(100);
    const MoveContent& move = content.fighters[0].moves[MoveIndex(0, test.move)];
    bool connected = false;
    // Stops on contact, so both sides are counted from that same frame.
    for (int frame = 0; frame <= move.Total() && !connected; ++frame) {
      StepEvents events = Frame(frame == 0 ? test.press : 0, test.defenderHolds);
      connected = Find(events, test.defenderHolds ? BattleEventType::Block : BattleEventType::Hit)
                      .has_value();
    }
    ASSERT_TRUE(connected);
    std::array<int, 2> acting = FramesUntilActing(state, content);
    int expected = FrameAdvantage(move, test.defenderHolds ? move.blockstun : move.hitstun);
    // Positive when the attacker is free first: acting on frame 12 against the defender's 15 gives
    // +3. Hitstop that freezes both alike is in both counts and cancels out.
    EXPECT_EQ(acting[1] - acting[0], expected);
    // The newline before and the space after make the name match only as a whole at the start of a
    // row. The row then begins with that newline, so its end is searched for from position 1.
    std::string row = table.substr(table.find(fmt::format("\n{} ", test.move)));
    std::string shown = expected > 0 ? fmt::format("+{}", expected) : fmt::format("{}", expected);
    // The spaces on both sides keep +1 from matching inside +12.
    EXPECT_NE(row.substr(0, row.find('\n', 1)).find(fmt::format(" {} ", shown)), std::string::npos)
        << row;
  }
}

// `move` only labels a failure; the press and `jumping` decide which attack comes out.
struct GuardCase {
  const char* move;
  PlayerInput press;
  bool jumping;
  PlayerInput defenderHolds;
  BattleEventType expected;
};

TEST_F(BattleTest, StandingBlocksHighAndMidCrouchingBlocksLowAndMid) {
  const GuardCase cases[] = {
      {"5LP", kInputLP, false, kP2Back, BattleEventType::Block},
      {"5LP", kInputLP, false, kP2DownBack, BattleEventType::Block},
      {"5LP", kInputLP, false, 0, BattleEventType::Hit},
      {"2LK", kInputLK | kInputDown, false, kP2Back, BattleEventType::Hit},
      {"2LK", kInputLK | kInputDown, false, kP2DownBack, BattleEventType::Block},
      {"j.HK", kInputHK, true, kP2DownBack, BattleEventType::Hit},
      {"j.HK", kInputHK, true, kP2Back, BattleEventType::Block},
      {"5LP", kInputLP, false, kInputLeft, BattleEventType::Hit},  // holding forward
  };
  for (const GuardCase& test : cases) {
    SCOPED_TRACE(test.move);
    SetUp();
    Place(100);
    // Sets the attacker 70 pixels up (70,000 sub-units) without playing a jump, so the kick
    // pressed on frame 0 is already an air move.
    if (test.jumping) {
      state.fighters[0].airborne = 1;
      state.fighters[0].y = 70 * kSubUnits;
    }
    std::optional<BattleEventType> seen;
    for (int frame = 0; frame < 30 && !seen; ++frame) {
      StepEvents events = Frame(frame == 0 ? test.press : 0, test.defenderHolds);
      for (const BattleEvent& event : events) {
        if (event.type == BattleEventType::Hit || event.type == BattleEventType::Block) {
          seen = event.type;
        }
      }
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, test.expected);
  }
}

// The grab connects `startup` frames after the press, so the escape is timed from there: with a
// window of 7, a press 7 frames later still escapes and one 8 frames later does not. Back is held
// throughout, showing that guarding alone doesn't stop a throw.
TEST_F(BattleTest, ThrowBeatsBlockUnlessEscapedInTime) {
  struct Case {
    int escapeFrame;  // frames after the grab the defender presses throw; -1 never
    bool escapes;
  };
  const int window = content.rules.throwEscapeFrames;
  const Case cases[] = {{-1, false}, {2, true}, {window, true}, {window + 1, false}};
  const MoveContent& grab = content.fighters[0].moves[MoveIndex(0, "throw")];
  for (const Case& test : cases) {
    SCOPED_TRACE(test.escapeFrame);
    SetUp();
    Place(85);  // holding back walks Brann away a little before the grab
    int32_t lifeBefore = state.fighters[1].life;
    bool escaped = false, thrown = false;
    for (int frame = 0; frame < 40; ++frame) {
      bool pressEscape = test.escapeFrame >= 0 && frame == grab.startup + test.escapeFrame;
      StepEvents events =
          Frame(frame == 0 ? kInputThrow : 0, kP2Back | (pressEscape ? kInputThrow : 0));
      escaped |= Find(events, BattleEventType::ThrowEscape).has_value();
      if (auto hit = Find(events, BattleEventType::Hit)) {
        thrown = true;
        EXPECT_EQ(hit->move, MoveIndex(0, "throw"));
      }
    }
    EXPECT_EQ(escaped, test.escapes);
    EXPECT_EQ(thrown, !test.escapes);
    // An escape costs no life at all; otherwise the whole damage is taken.
    EXPECT_EQ(state.fighters[1].life, test.escapes ? lifeBefore : lifeBefore - grab.damage);
  }
}

TEST_F(BattleTest, ComboDamageScalesFromTheThirdHitDownToTheMinimum) {
  struct Case {
    int hitsBefore;  // of a combo already running; 0: the defender is free
    int percent;
  };
  // From the third hit on, each takes 10 points off: 90, then 80, and 100 - 7 × 10 = 30 for the
  // ninth. The twenty-first still gets 30, the minimum.
  const Case cases[] = {{0, 100}, {1, 100}, {2, 90}, {3, 80}, {8, 30}, {20, 30}};
  const int base = content.fighters[0].moves[MoveIndex(0, "5LP")].damage;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.hitsBefore);
    SetUp();
    Place(100);
    if (test.hitsBefore > 0) {
      // Twenty frames of stun outlast the ten-frame loop, so the jab lands while the combo is
      // still running.
      state.fighters[1].hitstun = 20;
      state.fighters[1].comboHits = static_cast<int16_t>(test.hitsBefore);
    }
    std::optional<BattleEvent> hit;
    for (int frame = 0; frame < 10 && !hit; ++frame)
      hit = Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Hit);
    ASSERT_TRUE(hit);
    // The scale goes by the number of the hit being dealt, hence one more than the hits before it.
    EXPECT_EQ(ComboScalePercent(content.rules, test.hitsBefore + 1), test.percent);
    EXPECT_EQ(hit->value, ScaledDamage(base, test.percent, 100));
    EXPECT_EQ(hit->combo, test.hitsBefore + 1);
  }
  // Rounding is down, and a hit never deals nothing.
  EXPECT_EQ(ScaledDamage(25, 90, 110), 24);
  // 30 percent of 1 would round down to 0; the least a hit deals is 1.
  EXPECT_EQ(ScaledDamage(1, 30, 100), 1);
}

TEST_F(BattleTest, JuggledOpponentCanBeHitOnlyUpToTheJuggleLimit) {
  const int limit = content.rules.juggleLimit;
  for (int used : {limit - 1, limit}) {
    SCOPED_TRACE(used);
    SetUp();
    Place(100);
    FighterState& target = state.fighters[1];
    // Both flags are needed for a juggle: in the air, and there because of a hit.
    target.airHit = target.airborne = 1;
    target.y = 100 * kSubUnits;
    target.juggle = static_cast<int16_t>(used);
    bool hit = false;
    for (int frame = 0; frame < 8; ++frame)
      hit |= Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Hit).has_value();
    // The jab uses one juggle point, so it may bring the count up to the limit but not past it.
    EXPECT_EQ(hit, used + 1 <= limit);
  }
}

TEST_F(BattleTest, SetUpLifeAndDamagePercentApply) {
  // A round 100 makes the sums plain: 110 percent deals 110, and 140 life drops to 30.
  content.fighters[0].moves[MoveIndex(0, "5LP")].damage = 100;
  MatchSetup setup = MakeSetup(content, 7);
  setup.sides[0].damagePercent = 110;
  setup.sides[1].life = 140;
  Restart(setup);
  EXPECT_EQ(state.fighters[1].life, 140);
  Place(110);
  std::optional<BattleEvent> hit;
  for (int frame = 0; frame < 10 && !hit; ++frame)
    hit = Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Hit);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->value, 110);
  EXPECT_EQ(state.fighters[1].life, 30);
}

TEST_F(BattleTest, FightersTurnWhenTheyCrossAndMotionsFollowTheFacing) {
  Place(100);
  std::swap(state.fighters[0].x, state.fighters[1].x);
  // A neutral frame lets both fighters turn before the motion starts, so its directions are read
  // with the new facing.
  Frame();
  EXPECT_EQ(state.fighters[0].facing, -1);
  EXPECT_EQ(state.fighters[1].facing, 1);
  // Facing left, 236 is down, down-left, left.
  Frame(kInputDown);
  Frame(kInputDown | kInputLeft);
  StepEvents events;
  // The condition looks at the previous frame's events, so the loop ends with the firing frame's
  // events still in `events` for the check below.
  for (int frame = 0; frame < 20 && !Find(events, BattleEventType::ProjectileFired); ++frame) {
    events = Frame(frame == 0 ? kInputLeft | kInputLP : 0);
  }
  ASSERT_TRUE(Find(events, BattleEventType::ProjectileFired));
  EXPECT_LT(state.fighters[0].projectile.vx, 0);
}

TEST_F(BattleTest, PushBoxesKeepFightersApartAndOnTheStage) {
  Place(200);
  // Half of each width reaches toward the other fighter: widths of 60 and 80 keep the centres at
  // least 70 apart.
  int32_t apart = (content.fighters[0].pushWidth + content.fighters[1].pushWidth) / 2;
  for (int frame = 0; frame < 120; ++frame) {
    Frame(kInputRight, kInputLeft);  // both walk forward
    // Checked on every frame, so even a passing overlap fails.
    ASSERT_GE(state.fighters[1].x - state.fighters[0].x, apart) << frame;
  }
  for (int frame = 0; frame < 600; ++frame) Frame(kInputLeft, kInputRight);  // both walk back
  EXPECT_EQ(state.fighters[0].x, content.stage.left);
  EXPECT_EQ(state.fighters[1].x, content.stage.right);
}

TEST_F(BattleTest, DoubleTapDashesItsFramesAtItsSpeed) {
  struct Case {
    PlayerInput tap;
    const DashContent& dash;
    int direction;
  };
  const FighterContent& kaede = content.fighters[0];
  for (const Case& test :
       {Case{kInputRight, kaede.dashForward, 1}, Case{kInputLeft, kaede.dashBack, -1}}) {
    SetUp();
    Place(400);
    Frame(test.tap);
    // The release between the taps is what makes this a double tap and not a held direction.
    Frame();
    // Taken after the first tap, whose own movement must not count as dash travel.
    const int32_t start = state.fighters[0].x;
    Frame(test.tap);  // the second tap starts the dash and its first frame of travel
    // Starts at 1 because the second tap has already played the first dash frame: a dash of 15
    // frames needs 14 more.
    for (int frame = 1; frame < test.dash.frames; ++frame) {
      ASSERT_FALSE(Actionable(state.fighters[0], kaede)) << frame;
      Frame();
    }
    EXPECT_EQ(state.fighters[0].x, start + test.direction * test.dash.frames * test.dash.speed);
    EXPECT_TRUE(Actionable(state.fighters[0], kaede));
    Frame();
    // Unchanged after one more frame: the dash leaves no speed behind.
    EXPECT_EQ(state.fighters[0].x, start + test.direction * test.dash.frames * test.dash.speed);
  }
}

// The defender already stands at the stage's edge and can't slide back, so the attacker must
// travel the whole distance instead.
TEST_F(BattleTest, KnockbackIntoTheWallPushesTheAttackerBack) {
  const MoveContent& jab = content.fighters[0].moves[MoveIndex(0, "5LP")];
  state.fighters[1].x = content.stage.right;
  state.fighters[0].x = content.stage.right - 100 * kSubUnits;
  const int32_t attackerX = state.fighters[0].x;
  // The move's length plus the freeze, during which its frames don't advance.
  for (int frame = 0; frame < jab.Total() + jab.hitstop; ++frame) Frame(frame == 0 ? kInputLP : 0);
  EXPECT_EQ(state.fighters[1].x, content.stage.right);
  // The jab's slide: its pushback speed losing the friction each frame until it stops.
  int32_t slide = 0;
  // A pushback of 9 with a friction of 4 would slide 9 + 5 + 1 = 15.
  for (int32_t speed = jab.pushback; speed > 0; speed -= content.rules.friction) slide += speed;
  EXPECT_EQ(state.fighters[0].x, attackerX - slide);
}

}  // namespace
}  // namespace rb::fighting
