/*
 * Steps the battle simulation frame by frame to check how a round ends and how rounds add up to a
 * match. The tests write life and timer straight into the shared battle state, run frames, then
 * read the phase, the round counters and the events those frames return. The table cases restart
 * the battle first, so no score carries over from the case before.
 */
#include <vector>

#include "tests/fighting/BattleFixture.h"

namespace rb::fighting {
namespace {

TEST_F(BattleTest, KnockoutEndsTheRoundAfterThePause) {
  Place(110);
  state.fighters[1].life = 1;
  std::optional<BattleEvent> ko;
  // The punch is pressed on frame 0 alone. The loop stops on the knockout frame itself, so the
  // pause count further down starts with the frame right after it.
  for (int frame = 0; frame < 10 && !ko; ++frame)
    ko = Find(Frame(frame == 0 ? kInputLP : 0), BattleEventType::Ko);
  ASSERT_TRUE(ko);
  EXPECT_EQ(ko->side, 0);
  EXPECT_EQ(state.phase, RoundPhase::Ko);
  std::optional<BattleEvent> end;
  int frames = 0;
  while (!end && frames < 1000) {
    end = Find(Frame(kInputLP), BattleEventType::RoundEnd);  // the pause takes no input
    ++frames;
  }
  ASSERT_TRUE(end);
  EXPECT_EQ(frames, content.rules.koPauseFrames);
  EXPECT_EQ(end->side, 0);
  EXPECT_EQ(state.roundsWon[0], 1);
  // The frame that reports the end has already set up the next round, with the loser's life full
  // again.
  EXPECT_EQ(state.round, 2);
  EXPECT_EQ(state.phase, RoundPhase::Intro);
  EXPECT_EQ(state.fighters[1].life, content.fighters[1].life);
}

TEST_F(BattleTest, TimeOutGoesToTheLargerShareOfLifeOrIsADraw) {
  struct Case {
    int32_t startLife[2];
    int32_t lifeLeft[2];
    int8_t winner;
  };
  const Case cases[] = {
      {{1000, 1000}, {600, 500}, 0},
      {{1000, 1000}, {500, 600}, 1},
      {{1000, 1000}, {500, 500}, -1},
      {{140, 100}, {70, 60}, 1},  // half of 140 is less than 60 % of 100
  };
  for (const Case& test : cases) {
    MatchSetup setup = MakeSetup(content, 3);
    setup.sides[0].life = test.startLife[0];
    setup.sides[1].life = test.startLife[1];
    Restart(setup);
    state.fighters[0].life = test.lifeLeft[0];
    state.fighters[1].life = test.lifeLeft[1];
    // One frame is left, so the next Frame() has to report the time-out.
    state.timer = 1;
    std::optional<BattleEvent> timeOut = Find(Frame(), BattleEventType::TimeOut);
    ASSERT_TRUE(timeOut);
    EXPECT_EQ(timeOut->side, test.winner);
    while (state.phase == RoundPhase::TimeOut) Frame();
    EXPECT_EQ(state.roundsWon[0], test.winner == 0 ? 1 : 0);
    EXPECT_EQ(state.roundsWon[1], test.winner == 1 ? 1 : 0);
    EXPECT_EQ(state.roundsPlayed, 1);
  }
}

TEST_F(BattleTest, MatchEndsWhenASideWinsMoreThanHalfTheRounds) {
  struct Case {
    int32_t totalRounds;
    std::vector<int> rounds;  // each round's winner, -1 for a double knockout
    int8_t matchWinner;
  };
  // With 3 rounds, two wins are more than half, so {0, 0} is over with roundsPlayed at 2. With 5
  // it takes three wins, reached here in the last round.
  const Case cases[] = {
      {3, {0, 0}, 0},        {3, {1, 0, 0}, 0},
      {3, {-1, 1, 1}, 1},    {3, {-1, -1, 0}, 0},  // the rounds run out with one win
      {3, {-1, -1, -1}, -1}, {5, {0, 1, 0, 1, 0}, 0},
  };
  for (const Case& test : cases) {
    MatchSetup setup = MakeSetup(content, 5);
    setup.totalRounds = test.totalRounds;
    Restart(setup);
    for (size_t round = 0; round < test.rounds.size(); ++round) {
      ASSERT_NE(state.phase, RoundPhase::MatchOver) << "ended early, before round " << round + 1;
      while (state.phase == RoundPhase::Intro) Frame();
      int winner = test.rounds[round];
      // A side keeps its life only if it is the named winner, so -1 empties both.
      if (winner != 0) state.fighters[0].life = 0;
      if (winner != 1) state.fighters[1].life = 0;
      Frame();
      while (state.phase == RoundPhase::Ko) Frame();
    }
    EXPECT_EQ(state.phase, RoundPhase::MatchOver);
    EXPECT_EQ(state.matchWinner, test.matchWinner);
    EXPECT_EQ(state.roundsPlayed, static_cast<int>(test.rounds.size()));
  }
}

}  // namespace
}  // namespace rb::fighting
