#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "tests/fighting/BattleFixture.h"

namespace rb::fighting {
namespace {

// Training's rules in the simulation: Kaede's light punch at close range on Brann, the dummy.
class TrainingRulesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartTraining(state, GuardMode::None, kRefill);
    Place(110);
  }
  /// A light punch, then idle frames until it is over; the events of the contact frame, if any.
  std::optional<BattleEvent> Jab(BattleEventType type, PlayerInput dummy = 0) {
    std::optional<BattleEvent> found;
    for (int frame = 0; frame < 30; ++frame) {
      StepEvents events = Frame(frame == 0 ? kInputLP : 0, dummy);
      if (!found) found = Find(events, type);
    }
    return found;
  }
  static constexpr int kRefill = 20;
};

TEST_F(TrainingRulesTest, LifeRefillsAfterTheComboAndNobodyIsKnockedOut) {
  const int32_t full = state.setup.sides[1].life;
  ASSERT_TRUE(Jab(BattleEventType::Hit));
  ASSERT_LT(state.fighters[1].life, full);
  // Back on its feet, the dummy waits out the refill delay, then its life is full again.
  int frames = 0;
  while (state.fighters[1].life < full && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(state.fighters[1].life, full);
  EXPECT_LE(frames, kRefill);
  // A hit that would knock out leaves 1, and the round goes on with its timer held.
  state.fighters[1].life = 1;
  std::optional<BattleEvent> ko;
  for (int frame = 0; frame < 30; ++frame) {
    StepEvents events = Frame(frame == 0 ? kInputLP : 0);
    if (!ko) ko = Find(events, BattleEventType::Ko);
    if (frame == 10) {
      EXPECT_EQ(state.fighters[1].life, 1);
    }
  }
  EXPECT_FALSE(ko);
  EXPECT_EQ(state.phase, RoundPhase::Fight);
  EXPECT_EQ(state.timer, state.setup.roundFrames);
}

// Each guard mode against a jab on a dummy that holds nothing, fresh and straight after a hit.
TEST_F(TrainingRulesTest, GuardModesDecideWhetherTheDummyBlocks) {
  const struct {
    GuardMode guard;
    bool blocksFresh;
    bool blocksAfterHit;
  } cases[] = {
      {GuardMode::None, false, false},
      {GuardMode::All, true, true},
      {GuardMode::AfterFirstHit, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.guard));
    Restart(MakeSetup(content, 7));
    StartTraining(state, c.guard, kRefill);
    Place(110);
    EXPECT_EQ(Jab(BattleEventType::Block).has_value(), c.blocksFresh);
    Place(110);
    EXPECT_EQ(Jab(BattleEventType::Block).has_value(), c.blocksAfterHit);
  }
}

// Random guard blocks some jabs and takes others, the same ones again from the same seed.
TEST_F(TrainingRulesTest, RandomGuardIsMixedAndRepeatsFromTheSeed) {
  auto blocks = [this] {
    Restart(MakeSetup(content, 7));
    StartTraining(state, GuardMode::Random, kRefill);
    std::vector<bool> blocked;
    for (int i = 0; i < 16; ++i) {
      Place(110);
      blocked.push_back(Jab(BattleEventType::Block).has_value());
      for (int idle = 0; idle < kGuardAfterHitFrames; ++idle) Frame();
    }
    return blocked;
  };
  const std::vector<bool> first = blocks();
  EXPECT_EQ(first, blocks());
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(TrainingRulesTest, ResetPutsBothAtTheStartFightingWithFullLife) {
  const BattleState start = NewBattle(content, state.setup);
  for (int frame = 0; frame < 20; ++frame) Frame(kInputRight, kInputLeft);
  ASSERT_TRUE(Jab(BattleEventType::Hit));
  ResetPositions(state, content);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(state.fighters[side].x, start.fighters[side].x);
    EXPECT_EQ(state.fighters[side].life, state.setup.sides[side].life);
    EXPECT_EQ(state.fighters[side].hitstun, 0);
  }
  EXPECT_EQ(state.phase, RoundPhase::Fight);
  EXPECT_TRUE(state.training.active);
}

}  // namespace
}  // namespace rb::fighting
