/*
 * Plays seeded CPU matches and hand-made single steps through CollectCues and checks which sound
 * cues come out. In the match test, the states before and after each Step go to CollectCues
 * together with that step's events, and the cues are tallied once the match stops. Each match is
 * then played again without collecting, and equal state hashes show that gathering cues leaves the
 * simulation alone. The second test skips Step and builds the events or the state change itself,
 * so each cue can be tied to one cause.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/SoundCues.h"

namespace rb::fighting {
namespace {

// Whole CPU matches of several pairings, with the cues of every step.
struct CueRun {
  // Stays empty when the run does not collect cues.
  std::map<SoundCue, int> counts;
  // One hash per step, taken after it, so comparing two runs also compares their lengths.
  std::vector<uint64_t> hashes;
};

// Both values of `collect` play the same seeded match; only the CollectCues call differs. The loop
// also stops at 40000 steps, without reporting a failure if the match is still going.
CueRun RunMatch(const BattleContent& content, uint64_t seed, bool collect) {
  MatchSetup setup = MakeSetup(content, seed);
  setup.sides[0] = {content.fighters[0].life, 100, Controller::Cpu, CpuTier::Hard};
  setup.sides[1] = {content.fighters[1].life, 100, Controller::Cpu, CpuTier::Expert};
  setup.roundFrames = 99 * 60;
  BattleState state = NewBattle(content, setup);
  CueRun run;
  std::vector<CueEvent> cues;
  for (int frame = 0; frame < 40000 && state.phase != RoundPhase::MatchOver; ++frame) {
    // Step changes `state` in place, so the earlier state has to be copied first for CollectCues
    // to compare.
    const BattleState before = state;
    const StepEvents events = Step(state, content, 0, 0);
    if (collect) CollectCues(before, state, events, content, cues);
    run.hashes.push_back(StateHash(state));
  }
  for (const CueEvent& cue : cues) ++run.counts[cue.cue];
  return run;
}

TEST(SoundCuesTest, CpuMatchesSoundEveryKindOfMomentAndTheSoundsChangeNothing) {
  const std::pair<const char*, const char*> pairings[] = {
      {"kaede", "brann"}, {"rika", "moku"}, {"dmitri", "vesper"}};
  std::map<SoundCue, int> counts;
  for (const auto& [first, second] : pairings) {
    SCOPED_TRACE(std::string(first) + " vs " + second);
    std::string error;
    auto content = LoadBattleContent(RB_CONTENT_DIR, first, second, error);
    ASSERT_TRUE(content) << error;
    for (uint64_t seed : {7u, 8u}) {
      CueRun heard = RunMatch(*content, seed, true);
      EXPECT_EQ(heard.hashes, RunMatch(*content, seed, false).hashes);
      // Sums over all six collected matches (three pairings, two seeds), so a cue may be missing
      // from any single match.
      for (auto [cue, n] : heard.counts) counts[cue] += n;
    }
  }
  // Every cue a CPU fight makes on its own; the rarer calls have their own cases below.
  for (SoundCue cue :
       {SoundCue::HitLight, SoundCue::HitHeavy, SoundCue::Block, SoundCue::Whiff,
        SoundCue::Knockdown, SoundCue::Ko, SoundCue::Crowd, SoundCue::Step, SoundCue::CallRound1,
        SoundCue::CallRound2, SoundCue::CallFight, SoundCue::CallKo}) {
    EXPECT_GT(counts[cue], 0) << kCueSounds[static_cast<size_t>(cue)];
  }
  // Each knockout must bring one call and one crowd reaction, so the totals agree however many
  // rounds end that way.
  EXPECT_EQ(counts[SoundCue::Ko], counts[SoundCue::CallKo]);
  EXPECT_EQ(counts[SoundCue::Ko], counts[SoundCue::Crowd]);
}

// A one-step state change and the cue it makes.
struct MomentCase {
  const char* what;
  BattleEventType event;
  int8_t side;
  // An index into fighter 0's moves, even in the escape row, whose side is 1; -1 where no move is
  // involved.
  int16_t move;  // the event's move
  SoundCue cue;
};

TEST(SoundCuesTest, EachMomentMakesItsCue) {
  std::string error;
  auto content = LoadBattleContent(RB_CONTENT_DIR, "kaede", "brann", error);
  ASSERT_TRUE(content) << error;
  const BattleContent& c = *content;
  // Finds the first move of a side that satisfies `pick`, or -1, so the cases depend on move
  // properties and not on names or positions in the content.
  auto moveOf = [&](int side, auto pick) {
    for (size_t m = 0; m < c.fighters[side].moves.size(); ++m) {
      if (pick(c.fighters[side].moves[m])) return static_cast<int16_t>(m);
    }
    return int16_t{-1};
  };
  // Throws, supers, launchers and knockdown moves are excluded so that only the low damage decides
  // the cue.
  const int16_t jab = moveOf(0, [](const MoveContent& m) {
    return m.damage < kHeavyDamage && m.gaugeCost == 0 && m.throwRange == 0 &&
           m.knockdown == Knockdown::None && !m.launches;
  });
  const int16_t heavy = moveOf(0, [](const MoveContent& m) {
    return m.damage >= kHeavyDamage && m.gaugeCost == 0 && m.throwRange == 0;
  });
  const int16_t super = moveOf(0, [](const MoveContent& m) { return m.gaugeCost > 0; });
  const int16_t grab = moveOf(0, [](const MoveContent& m) { return m.throwRange > 0; });
  ASSERT_TRUE(jab >= 0 && heavy >= 0 && super >= 0 && grab >= 0);
  const MomentCase cases[] = {
      {"jab", BattleEventType::Hit, 0, jab, SoundCue::HitLight},
      {"heavy", BattleEventType::Hit, 0, heavy, SoundCue::HitHeavy},
      {"super", BattleEventType::Hit, 0, super, SoundCue::HitSuper},
      {"throw", BattleEventType::Hit, 0, grab, SoundCue::Throw},
      {"escape", BattleEventType::ThrowEscape, 1, grab, SoundCue::ThrowEscape},
      {"time", BattleEventType::TimeOut, 0, -1, SoundCue::CallTime},
  };
  for (const MomentCase& m : cases) {
    SCOPED_TRACE(m.what);
    BattleState state = NewBattle(c, MakeSetup(c, 1));
    StepEvents events;
    events.Add({m.event, m.side, m.move, 10, 1, 0, 0});
    std::vector<CueEvent> cues;
    // The same state serves as before and after, leaving the event as the only source of a cue.
    CollectCues(state, state, events, c, cues);
    bool heard = false;
    for (const CueEvent& cue : cues) heard |= cue.cue == m.cue;
    EXPECT_TRUE(heard);
  }

  // The round calls: the deciding round is the final one; a round won untouched is perfect.
  BattleState state = NewBattle(c, MakeSetup(c, 1));
  state.round = 3;
  state.roundsWon = {1, 1};
  StepEvents intro;
  intro.Add({BattleEventType::RoundIntro, -1, -1, 3, 0, 0, 0});
  std::vector<CueEvent> cues;
  CollectCues(state, state, intro, c, cues);
  ASSERT_FALSE(cues.empty());
  EXPECT_EQ(cues[0].cue, SoundCue::CallFinalRound);
  StepEvents end;
  end.Add({BattleEventType::RoundEnd, 1, -1, 3, 0, 0, 0});
  // Side 1 wins both passes: at full life the perfect call must come first, and at one point less
  // it must not.
  for (int32_t life : {state.setup.sides[1].life, state.setup.sides[1].life - 1}) {
    state.fighters[1].life = life;
    cues.clear();
    CollectCues(state, state, end, c, cues);
    EXPECT_EQ(!cues.empty() && cues[0].cue == SoundCue::CallPerfect,
              life == state.setup.sides[1].life);
  }
  // A super's start, as its move begins.
  BattleState before = state, after = state;
  after.fighters[0].move = super;
  after.fighters[0].moveFrame = 1;
  cues.clear();
  CollectCues(before, after, StepEvents{}, c, cues);
  ASSERT_FALSE(cues.empty());
  EXPECT_EQ(cues[0].cue, SoundCue::SuperStart);
  EXPECT_EQ(cues[0].side, 0);
}

}  // namespace
}  // namespace rb::fighting
