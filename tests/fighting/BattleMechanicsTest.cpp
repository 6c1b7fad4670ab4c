/*
 * Checks the combat rules one at a time by editing the loaded content, placing the two fighters
 * and stepping the battle frame by frame. Inputs go in through Frame, and results are read from
 * the events it returns or straight from the shared state. Loops over cases call SetUp again,
 * which reloads the content and starts a new battle, so one case's edits do not reach the next.
 * Edits, placement and references into the content therefore have to come after that call.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fighting/BattleFixture.h"

namespace rb::fighting {
namespace {

// P1 (Kaede) stands on the left facing right; P2 (Brann) on the right facing left.

class MechanicsTest : public BattleTest {
 protected:
  // Gives write access to the fixture's own content, which Frame passes to every Step, so an edit
  // takes effect from the next frame. The name must exist on that side. Take the reference again
  // after SetUp, which replaces the content it points into.
  MoveContent& Move(int side, const std::string& name) {
    return content.fighters[side].moves[MoveIndex(side, name)];
  }

  /// Steps `frames` frames with P1 pressing `p1` and P2 `p2` on the first only; counts the
  /// events of `type`.
  int Count(BattleEventType type, int frames, PlayerInput p1, PlayerInput p2 = 0,
            PlayerInput p2Holds = 0) {
    int count = 0;
    for (int frame = 0; frame < frames; ++frame) {
      // p2Holds is merged into every frame, the first included, while p1 and p2 last one frame.
      // Events are counted whichever fighter caused them.
      StepEvents events = Frame(frame == 0 ? p1 : 0, (frame == 0 ? p2 : 0) | p2Holds);
      for (const BattleEvent& event : events) count += event.type == type ? 1 : 0;
    }
    return count;
  }
};

// With 9 active frames, hitEvery 3 connects on active frames 1, 4 and 7, and hitEvery 2 on 1, 3,
// 5, 7 and 9. A hitEvery of 0 means a single hit.
TEST_F(MechanicsTest, MultiHitMoveHitsEveryFewActiveFramesAndKnocksDownOnlyOnTheLast) {
  struct Case {
    int hitEvery;
    int hits;
  };
  for (const Case& test : {Case{0, 1}, Case{3, 3}, Case{2, 5}}) {
    SCOPED_TRACE(test.hitEvery);
    SetUp();
    MoveContent& move = Move(0, "5HP");
    move.active = 9;
    // Stretched after active is set, so the box lasts through the lengthened move.
    move.hitBoxes[0].to = move.LastActive();
    // Without pushback the target stays in reach for the later hits.
    move.pushback = 0;
    move.knockdown = Knockdown::Hard;
    move.hitEvery = static_cast<int16_t>(test.hitEvery);
    Place(100);
    EXPECT_EQ(Count(BattleEventType::Hit, 120, kInputHP), test.hits);
    int32_t dealt = 0;
    // Summed hit by hit, since the combo percentage depends on the hit's number in the combo.
    for (int hit = 1; hit <= test.hits; ++hit)
      dealt += ScaledDamage(move.damage, ComboScalePercent(content.rules, hit), 100);
    EXPECT_EQ(state.fighters[1].life, content.fighters[1].life - dealt);
  }
}

TEST_F(MechanicsTest, AHitInTheTargetsStartupIsACounterHit) {
  // Brann's 5HK starts 12 frames; Kaede's jab hits on its 3rd, inside that startup, or an
  // idle Brann.
  for (bool counter : {true, false}) {
    SCOPED_TRACE(counter);
    SetUp();
    Place(100);
    const MoveContent& jab = Move(0, "5LP");
    // Brann's kick goes in one frame before the jab, so he is already in its startup when the jab
    // connects.
    if (counter) Frame(0, kInputHK);
    std::optional<BattleEvent> hit;
    // Stops on the frame of the hit, so the hitstun below is read before later frames can count it
    // down.
    for (int frame = 0; frame < 10 && !hit; ++frame)
      hit = Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->flags == kEventCounterHit, counter);
    int bonus = counter ? content.rules.counterHitstun : 0;
    EXPECT_EQ(state.fighters[1].hitstun, jab.hitstun + bonus);
    int32_t damage =
        counter ? ScaledDamage(jab.damage, content.rules.counterDamagePercent, 100) : jab.damage;
    EXPECT_EQ(hit->value, damage);
  }
}

TEST_F(MechanicsTest, ArmorTakesOneHitsDamageWithoutStun) {
  for (bool armored : {false, true}) {
    SCOPED_TRACE(armored);
    SetUp();
    MoveContent& heavy = Move(1, "5HP");
    // The window is in move frames counted from 1 and covers the whole startup, where the jab
    // arrives.
    if (armored) heavy.armor = FrameWindow{1, heavy.startup};
    Place(100);
    Frame(0, kInputHP);
    std::optional<BattleEvent> hit;
    for (int frame = 0; frame < 10 && !hit; ++frame)
      hit = Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->flags == kEventArmored, armored);
    EXPECT_EQ(state.fighters[1].hitstun > 0, !armored);
    // A move of -1 means none: the plain hit interrupts Brann's punch, while armor lets it go on.
    EXPECT_EQ(state.fighters[1].move, armored ? MoveIndex(1, "5HP") : -1);
    EXPECT_LT(state.fighters[1].life, content.fighters[1].life);
  }
}

TEST_F(MechanicsTest, StrikeAndThrowInvulnerabilityAreSeparateWindows) {
  struct Case {
    bool strikeInvulnerable, throwInvulnerable;
    PlayerInput attack;
    bool connects;
  };
  const Case cases[] = {
      {true, false, kInputLP, false},    {true, false, kInputThrow, true},
      {false, true, kInputLP, true},     {false, true, kInputThrow, false},
      {false, false, kInputThrow, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.strikeInvulnerable << test.throwInvulnerable << int{test.attack});
    SetUp();
    MoveContent& heavy = Move(1, "5HP");
    if (test.strikeInvulnerable) heavy.strikeInvulnerable = FrameWindow{1, heavy.startup};
    if (test.throwInvulnerable) heavy.throwInvulnerable = FrameWindow{1, heavy.startup};
    Place(80);
    Frame(0, kInputHP);
    int contacts = 0;
    // Kept short because the Hit search does not look at who attacked, so Brann's own punch
    // landing would count as a contact.
    for (int frame = 0; frame < 6; ++frame) {
      StepEvents events = Frame(frame == 0 ? test.attack : 0);
      contacts += Find(events, BattleEventType::Hit) ? 1 : 0;
      // A throw is seen through the victim's thrownFrames. It adds one for each frame he is held,
      // so only zero or more than zero matters.
      contacts += state.fighters[1].thrownFrames > 0 ? 1 : 0;
    }
    EXPECT_EQ(contacts > 0, test.connects);
  }
}

TEST_F(MechanicsTest, HardAndSoftKnockdownsKeepTheTargetDownForTheirFrames) {
  struct Case {
    Knockdown knockdown;
    bool launches;
    int down;
  };
  // The durations are copied out as plain numbers before the loop reloads the content. The last
  // case has no knockdown of its own, yet a launched target stays down for the soft time.
  const Case cases[] = {{Knockdown::Hard, false, content.rules.knockdownFrames},
                        {Knockdown::Soft, false, content.rules.softKnockdownFrames},
                        {Knockdown::None, true, content.rules.softKnockdownFrames}};
  for (const Case& test : cases) {
    SetUp();
    MoveContent& heavy = Move(0, "5HP");
    heavy.knockdown = test.knockdown;
    heavy.launches = test.launches;
    heavy.airKnockY = 5 * kSubUnits;
    Place(100);
    int downFrames = 0;
    // Long enough for the startup, any flight and the whole time on the ground; a shorter run
    // would cut the count.
    for (int frame = 0; frame < 150; ++frame) {
      Frame(frame == 0 ? kInputHP : 0);
      downFrames += state.fighters[1].knockdown > 0 ? 1 : 0;
    }
    EXPECT_EQ(downFrames, test.down);
  }
}

TEST_F(MechanicsTest, ThrowsMissForAFewFramesAfterGettingUp) {
  struct Case {
    int protection;
    int pressAfterWaking;
    bool thrown;
  };
  // With 6 protected frames a throw pressed at once misses, and one pressed after 8 idle frames
  // connects. The case with 0 shows that the throw reaches from this distance when nothing
  // protects him.
  const Case cases[] = {{6, 0, false}, {6, 8, true}, {0, 0, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.protection << " " << test.pressAfterWaking);
    SetUp();
    content.rules.wakeThrowProtection = static_cast<int16_t>(test.protection);
    Place(80);
    // One frame of knockdown is left, so the single Frame below wakes him without a real knockdown
    // first.
    state.fighters[1].knockdown = 1;
    Frame();  // Brann gets up
    for (int frame = 0; frame < test.pressAfterWaking; ++frame) Frame();
    bool thrown = false;
    for (int frame = 0; frame < 8; ++frame) {
      Frame(frame == 0 ? kInputThrow : 0);
      thrown |= state.fighters[1].thrownFrames > 0;
    }
    EXPECT_EQ(thrown, test.thrown);
  }
}

TEST_F(MechanicsTest, AnAirAttackLandsIntoItsLandingRecovery) {
  for (int recovery : {0, 9}) {
    SCOPED_TRACE(recovery);
    SetUp();
    Move(0, "j.HK").landingRecovery = static_cast<int16_t>(recovery);
    // Far enough apart that the kick meets nobody and only the landing is measured.
    Place(400);
    FighterState& kaede = state.fighters[0];
    // Put in the air by hand, 10 pixels up and already falling, to skip the jump itself.
    kaede.airborne = 1;
    kaede.y = 10 * kSubUnits;
    kaede.vy = -5 * kSubUnits;
    Frame(kInputHK);
    while (state.fighters[0].airborne) Frame();
    int stuck = 0;
    // The count starts on landing, so a recovery of 0 must give 0. The cap of 60 turns a fighter
    // who never recovers into a failed check instead of an endless loop.
    while (!Actionable(state.fighters[0], content.fighters[0]) && stuck < 60) {
      Frame();
      ++stuck;
    }
    EXPECT_EQ(stuck, recovery);
  }
}

TEST_F(MechanicsTest, PreJumpFramesLeaveAJumperThrowable) {
  for (int preJump : {0, 4}) {
    SCOPED_TRACE(preJump);
    SetUp();
    content.fighters[1].preJump = static_cast<int16_t>(preJump);
    Place(80);
    // Brann presses up as Kaede's throw starts (3 frames): only pre-jump keeps him in reach.
    bool thrown = false;
    for (int frame = 0; frame < 8; ++frame) {
      Frame(frame == 0 ? kInputThrow : 0, frame == 0 ? kInputUp : 0);
      thrown |= state.fighters[1].thrownFrames > 0;
    }
    // Four pre-jump frames outlast the throw's three of startup, so it catches him on the ground;
    // with none he has already left it.
    EXPECT_EQ(thrown, preJump > 0);
  }
}

TEST_F(MechanicsTest, PreJumpCannotBlock) {
  // The jab lands on its 4th frame, while Brann is still on the ground.
  content.fighters[1].preJump = 8;
  Place(100);
  // Pressed one frame ahead of the jab, so pre-jump has begun before the attack.
  Frame(0, kInputUp | kP2Back);
  // Back is held on every frame, so the one expected Hit shows that pre-jump overrides the guard.
  EXPECT_EQ(Count(BattleEventType::Hit, 6, kInputLP, 0, kP2Back), 1);
}

struct PushCase {
  const char* name;
  double distance;
  // Frame 0 takes the first entry; a 0 entry releases the stick, which the dash needs between its
  // two presses.
  std::vector<PlayerInput> p1;  // one a frame, then nothing
  bool p2InCorner;
};

TEST_F(MechanicsTest, BodiesNeverPassThroughEachOther) {
  const PlayerInput kForward = kInputRight;
  const PushCase cases[] = {
      {"dash in", 80, {kForward, 0, kForward}, false},
      {"dash in at the wall", 80, {kForward, 0, kForward}, true},
      {"walk in", 120, std::vector<PlayerInput>(60, kForward), false},
      {"jump in", 150, {kInputUp | kForward}, false},
      {"jump in at the wall", 150, {kInputUp | kForward}, true},
      {"super rush",
       60,
       {kInputDown, kInputDown | kForward, kForward, kInputDown, kInputDown | kForward,
        kForward | kInputHP},
       false},
  };
  // The least distance between the two positions, half of each body's width, in the same sub-units
  // as x.
  const int32_t apart = (content.fighters[0].pushWidth + content.fighters[1].pushWidth) / 2;
  for (const PushCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    // A full gauge lets the super rush case pay for its move.
    state.fighters[0].gauge = content.fighters[0].gaugeMax;
    Place(test.distance);
    // Replaces the positions from Place but keeps its facings. At the wall Brann cannot give way,
    // so Kaede has to be stopped instead.
    if (test.p2InCorner) {
      state.fighters[1].x = content.stage.right;
      state.fighters[0].x = content.stage.right - static_cast<int32_t>(test.distance * kSubUnits);
    }
    for (int frame = 0; frame < 120; ++frame) {
      Frame(frame < static_cast<int>(test.p1.size()) ? test.p1[frame] : 0);
      const FighterState& a = state.fighters[0];
      const FighterState& b = state.fighters[1];
      // Jumping over the other is allowed, so the distance is checked only while both are
      // grounded. It is absolute because a jump can swap their sides.
      if (a.airborne || b.airborne) continue;
      ASSERT_GE(std::abs(b.x - a.x), apart) << "frame " << frame;
    }
  }
}
TEST_F(MechanicsTest, ALinkLandsWithItsSecondPressUpToFourFramesEarly) {
  // The frame Kaede can act again after a jab that hit, counted from the jab's press.
  Place(100);
  // Counting the press as frame 0, this ends as the index of the first frame on which Kaede is
  // free to act. It is measured, so retuning the jab does not break the test.
  int actionable = 1;
  Frame(kInputLP);
  while (!Actionable(state.fighters[0], content.fighters[0])) {
    Frame();
    ++actionable;
  }
  struct Case {
    int early;
    bool links;
  };
  for (const Case& test : {Case{0, true}, Case{2, true}, Case{4, true}, Case{6, false}}) {
    SCOPED_TRACE(test.early);
    SetUp();
    Place(100);
    int hits = 0;
    for (int frame = 0; frame < 60; ++frame) {
      // If Kaede were free on frame 14, the case of 4 would press on frame 10 and still link,
      // while the case of 6 would press on frame 8 and be lost.
      bool press = frame == 0 || frame == actionable - test.early;
      StepEvents events = Frame(press ? kInputLP : 0);
      hits += Find(events, BattleEventType::Hit) ? 1 : 0;
    }
    EXPECT_EQ(hits, test.links ? 2 : 1);
  }
}

}  // namespace
}  // namespace rb::fighting
