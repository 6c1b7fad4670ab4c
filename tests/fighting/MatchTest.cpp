#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "fighting/battle/Replay.h"

#include "tests/fighting/BattleFixture.h"

namespace rb::fighting {
namespace {

constexpr int kMatchFrameLimit = 40000;
constexpr int32_t kLandingDistance = 300;

MatchSetup CpuMatch(const BattleContent& content, uint64_t seed, CpuTier first, CpuTier second) {
  MatchSetup setup = MakeSetup(content, seed);
  setup.sides[0] = {content.fighters[0].life, 100, Controller::Cpu, first};
  setup.sides[1] = {content.fighters[1].life, 100, Controller::Cpu, second};
  return setup;
}

/// A scripted human: walks in, then jabs, low kicks and fireballs on a fixed rhythm.
PlayerInput Scripted(uint32_t frame) {
  // The input depends on the frame number alone, so a restored state picks the rhythm up where it
  // was. Frames 30 to 32 of each 48 roll down, down-right, right with LP; frames 37 to 47 hold
  // right.
  switch (frame % 48) {
    case 0:
      return kInputLP;
    case 12:
      return kInputDown | kInputLK;
    case 30:
      return kInputDown;
    case 31:
      return kInputDown | kInputRight;
    case 32:
      return kInputRight | kInputLP;
    default:
      return frame % 48 > 36 ? kInputRight : 0;
  }
}

std::vector<uint64_t> RunToEnd(const BattleContent& content, const MatchSetup& setup) {
  BattleState state = NewBattle(content, setup);
  std::vector<uint64_t> hashes;
  while (state.phase != RoundPhase::MatchOver && hashes.size() < kMatchFrameLimit) {
    // Both inputs stay 0 because the CPU sides choose their own. The hash is taken after the step,
    // so entry 0 describes the state after the first frame.
    Step(state, content, 0, 0);
    hashes.push_back(StateHash(state));
  }
  EXPECT_EQ(state.phase, RoundPhase::MatchOver);
  // The last condition covers a match that ran through all its rounds without either side reaching
  // the needed wins.
  EXPECT_TRUE(state.roundsWon[0] == state.setup.WinsNeeded() ||
              state.roundsWon[1] == state.setup.WinsNeeded() ||
              state.roundsPlayed == state.setup.totalRounds);
  return hashes;
}

TEST(MatchTest, CpuMatchFromOneSeedIsTheSameMatchEveryTime) {
  const std::pair<const char*, const char*> pairings[] = {
      {"kaede", "brann"}, {"rika", "moku"}, {"dmitri", "vesper"}, {"vesper", "rika"}};
  for (const auto& [first, second] : pairings) {
    SCOPED_TRACE(std::string(first) + " vs " + second);
    std::string error;
    auto content = LoadBattleContent(RB_CONTENT_DIR, first, second, error);
    ASSERT_TRUE(content) << error;
    MatchSetup setup = CpuMatch(*content, 1234, CpuTier::Normal, CpuTier::Expert);
    std::vector<uint64_t> match = RunToEnd(*content, setup);
    // Comparing whole vectors demands the same match length as well as the same state after every
    // frame.
    EXPECT_EQ(RunToEnd(*content, setup), match);
    setup.seed = 4321;
    EXPECT_NE(RunToEnd(*content, setup), match) << "the seed should change the CPUs' choices";
  }
}

TEST_F(BattleTest, RestoredStateReplaysTheSameFrames) {
  MatchSetup setup = MakeSetup(content, 99);
  setup.sides[1].controller = Controller::Cpu;
  setup.sides[1].tier = CpuTier::Hard;
  Restart(setup);
  for (uint32_t frame = 0; frame < 400; ++frame) Frame(Scripted(state.frame));
  // Saved in mid-match by plain copy. Whatever affects later frames, the CPU's choices included,
  // must be part of BattleState, or the second run drifts from the first.
  BattleState saved = state;
  std::vector<uint64_t> hashes;
  for (int frame = 0; frame < 600; ++frame) {
    Frame(Scripted(state.frame));
    hashes.push_back(StateHash(state));
  }
  state = saved;
  for (int frame = 0; frame < 600; ++frame) {
    Frame(Scripted(state.frame));
    // Stops at the first mismatch, which is the useful frame; the ones after it would mostly
    // repeat the same failure.
    ASSERT_EQ(StateHash(state), hashes[frame]) << "frame " << frame << " after the restore";
  }
}

TEST_F(BattleTest, CpuTiersBlockAFireballByHowEarlyTheySeeIt) {
  // The CPU stands still (a long wait plan) while Kaede throws a fireball from 300 pixels: the
  // Expert sees it with time to block and nearly always does; the Easy sees it too late.
  struct Case {
    CpuTier tier;
    int minBlocked, maxBlocked;  // of 40 seeds
  };
  const Case cases[] = {{CpuTier::Easy, 0, 0}, {CpuTier::Hard, 20, 40}, {CpuTier::Expert, 32, 40}};
  for (const Case& test : cases) {
    int blocked = 0;
    // Blocking varies with the seed, so each tier is judged by its count over 40 runs. Expert, for
    // example, must block in at least 32, or 80 percent.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      MatchSetup setup = MakeSetup(content, seed);
      setup.sides[1].controller = Controller::Cpu;
      setup.sides[1].tier = test.tier;
      Restart(setup);
      Place(300);
      state.cpu[1].plan = CpuPlan::Wait;
      // Longer than the 90 frames played, so the plan cannot run out and let the CPU move. It is
      // set after Restart, which begins a new battle.
      state.cpu[1].planFrames = 1000;
      const PlayerInput fireball[] = {kInputDown, kInputDown | kInputRight, kInputRight | kInputLP};
      for (int frame = 0; frame < 90; ++frame) {
        for (const BattleEvent& event : Frame(frame < 3 ? fireball[frame] : 0)) {
          // The side is not checked: the fireball is the only attack put into the run, so a block
          // can only be the CPU's.
          if (event.type == BattleEventType::Block) ++blocked;
        }
      }
    }
    EXPECT_GE(blocked, test.minBlocked) << static_cast<int>(test.tier);
    EXPECT_LE(blocked, test.maxBlocked) << static_cast<int>(test.tier);
  }
}

TEST_F(BattleTest, ExpertCpuGuardsARushThatCoversTheDistance) {
  // Brann's 214HP rushes in from 250 pixels, much further than its hit box reaches from where it
  // starts; the Expert Kaede, only waiting, must see it coming and block.
  int blocked = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    MatchSetup setup = MakeSetup(content, seed);
    setup.sides[0].controller = Controller::Cpu;
    setup.sides[0].tier = CpuTier::Expert;
    Restart(setup);
    Place(250);
    state.cpu[0].plan = CpuPlan::Wait;
    state.cpu[0].planFrames = 1000;
    const PlayerInput rush[] = {FromNumpad(2, -1), FromNumpad(1, -1), FromNumpad(4, -1) | kInputHP};
    for (int frame = 0; frame < 60; ++frame) {
      for (const BattleEvent& event : Frame(0, frame < 3 ? rush[frame] : 0)) {
        if (event.type == BattleEventType::Block) ++blocked;
      }
    }
  }
  EXPECT_GE(blocked, 32);
}

TEST_F(BattleTest, ExpertCpuPunishesALandingRecovery) {
  // Kaede jumps at Brann in his corner and kicks early enough that the kick whiffs and is still
  // running when she lands, which leaves her nine frames of landing recovery; the Expert, which
  // was only waiting, reads the landing coming and hits her in it.
  int punished = 0, kaedeHits = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    MatchSetup setup = MakeSetup(content, seed);
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = CpuTier::Expert;
    Restart(setup);
    state.fighters[1].x = content.stage.right;
    state.fighters[0].x = content.stage.right - kLandingDistance * kSubUnits;
    state.cpu[1].plan = CpuPlan::Wait;
    state.cpu[1].planFrames = 1000;
    for (int frame = 0; frame < 90; ++frame) {
      PlayerInput input = frame == 0 ? (kInputUp | kInputRight) : frame == 27 ? kInputHK : 0;
      const bool landing = state.fighters[0].landing > 0;
      for (const BattleEvent& event : Frame(input)) {
        if (event.type != BattleEventType::Hit) continue;
        if (event.side == 0) ++kaedeHits;
        if (event.side == 1 && landing) ++punished;
      }
    }
  }
  EXPECT_EQ(kaedeHits, 0);
  EXPECT_GE(punished, 32);
}

TEST_F(BattleTest, ExpertCpuThrowsNoJumpThatLeavesTheGroundFirst) {
  // Kaede jumps straight up at throw range; the Expert first sees her while she is still on the
  // ground in her pre-jump frames, but any throw it started then would find her in the air.
  const int grab = MoveIndex(1, "throw");
  int throws = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    MatchSetup setup = MakeSetup(content, seed);
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = CpuTier::Expert;
    Restart(setup);
    Place(80);
    // It waits just long enough that its next decision reads the pre-jump.
    state.cpu[1].plan = CpuPlan::Wait;
    state.cpu[1].planFrames = static_cast<int16_t>(content.cpu.tiers.back().delayFrames - 2);
    for (int frame = 0; frame < 20; ++frame) {
      Frame(frame == 0 ? kInputUp : 0);
      if (state.fighters[1].move == grab && state.fighters[1].moveFrame == 1) ++throws;
    }
  }
  EXPECT_EQ(throws, 0);
}

class ReplayTest : public BattleTest {
 protected:
  // A frame of -1 means no hit was seen. The move is an index into the fighter's moves, and the
  // frame counts from 0 at the start of the recording.
  struct FirstHit {
    int64_t frame = -1;
    int move = -1;
  };

  /// Records a scripted P1 against a Hard CPU for `frames` frames; returns P1's first hit.
  FirstHit Record(int frames, Replay& replay) {
    MatchSetup setup = MakeSetup(content, 5);
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = CpuTier::Hard;
    BattleState match = NewBattle(content, setup);
    ReplayRecorder recorder(content, setup);
    FirstHit first;
    for (int frame = 0; frame < frames; ++frame) {
      PlayerInput input = Scripted(match.frame);
      StepEvents events = Step(match, content, input, 0);
      // Added after the step, so the recorder gets the input together with the state it led to.
      // The input itself was chosen from the frame number before the step.
      recorder.Add(input, 0, match);
      for (const BattleEvent& event : events) {
        if (first.frame < 0 && event.type == BattleEventType::Hit && event.side == 0) {
          first = {frame, event.move};
        }
      }
    }
    replay = recorder.Recorded();
    return first;
  }

  /// The shipped content parsed again with Kaede's move `move` dealing `damage`.
  BattleContent WithDamage(int move, int damage) {
    auto read = [](const std::filesystem::path& path) {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    };
    std::filesystem::path dir = RB_CONTENT_DIR;
    nlohmann::json kaede = nlohmann::json::parse(read(dir / "fighters/kaede.json"));
    // Editing the parsed JSON and dumping it again changes the layout of the text but no other
    // value, which lets a test tell a change of data from a change of text.
    kaede["moves"][move]["damage"] = damage;
    ContentSources sources{{"battle.json", read(dir / "battle.json")},
                           {{{"fighters/kaede.json", kaede.dump()},
                             {"fighters/brann.json", read(dir / "fighters/brann.json")}}}};
    std::string error;
    auto parsed = ParseBattleContent(sources, error);
    EXPECT_TRUE(parsed) << error;
    // Takes over the fixture's intro length, so that the move's damage is the only thing that can
    // differ from the recorded content.
    parsed->rules.introFrames = content.rules.introFrames;
    return *parsed;
  }
};

TEST_F(ReplayTest, WrittenReplayReadsBackAndChecksOut) {
  Replay replay;
  Record(2400, replay);
  std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "battle.replay";
  std::string error;
  ASSERT_TRUE(WriteReplay(path, replay, error)) << error;
  std::optional<Replay> read = ReadReplay(path, error);
  // Removed before the read is asserted, so a failed read leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->inputs, replay.inputs);
  EXPECT_EQ(read->fighters, replay.fighters);
  // Checks the copy read from disk, so anything lost in writing or reading shows up here too.
  ReplayCheckResult result = CheckReplay(*read, content);
  EXPECT_TRUE(result.Passed()) << result.message;
}

TEST_F(ReplayTest, ChangedContentIsReportedWithTheFirstDifferentFrame) {
  Replay replay;
  FirstHit first = Record(2400, replay);
  // Without a hit the move would be -1, which must not index the moves below.
  ASSERT_GE(first.frame, 0);
  const int damage = content.fighters[0].moves[first.move].damage;
  ReplayCheckResult same = CheckReplay(replay, WithDamage(first.move, damage));
  EXPECT_TRUE(same.Passed()) << "the fingerprint reads the parsed data, not the file text";
  // One more point of damage changes nothing until the move first lands, so the hashes agree up to
  // that frame and differ from it on.
  ReplayCheckResult changed = CheckReplay(replay, WithDamage(first.move, damage + 1));
  EXPECT_FALSE(changed.contentMatches);
  EXPECT_EQ(changed.firstDifferentFrame, first.frame);
  EXPECT_NE(changed.message.find("frame " + std::to_string(first.frame)), std::string::npos)
      << changed.message;
}

TEST_F(ReplayTest, DamagedFilesGiveOneErrorLine) {
  Replay replay;
  Record(300, replay);
  std::string text = FormatReplay(replay);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string copy = text;
    copy.replace(copy.find(from), from.size(), to);
    return copy;
  };
  struct Case {
    std::string text;
    const char* fragment;
  };
  const Case cases[] = {
      {text.substr(0, text.find("p2 ")), "line 11: the file ends before \"p2\""},
      {replaced("p1 ", "p1 7*zz "), "line 10: \"zz\" is not a number"},
      {replaced("ringbound-replay", "some-other-file"), "line 1: not a replay file"},
      {replaced(" human ", " robot "), "line 6: \"robot\" is not one of the choices"},
      {replaced("hashes 1 ", "hashes 1 0 "), "line 12: expected 300 hashes"},
      // One hash interval longer than the replay would check no frame at all.
      {replaced("hashes 1 ", "hashes 4294967295 ").substr(0, text.find("hashes ") + 17) + "\n",
       "line 12: the hash interval must be from 1 to the replay's 300 frames"},
      // A few bytes claiming a hundred million frames (a 25 s re-run) are refused as they read.
      {text.substr(0, text.find("p1 ")) + "p1 100000000*00\np2 100000000*00\nhashes 100000000 0\n",
       "line 10: the inputs run past 216000 frames"},
      {"", "line 1: the file ends before \"ringbound-replay <version>\""},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_FALSE(ParseReplay(test.text, "match.replay", error));
    EXPECT_NE(error.find(std::string("match.replay: ")), std::string::npos) << error;
    EXPECT_NE(error.find(test.fragment), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(ReplayTest, AReplayFromAnotherSimulationVersionSaysSoInsteadOfAMismatch) {
  Replay replay;
  Record(300, replay);
  const std::string text = FormatReplay(replay);
  ASSERT_EQ(text.find(fmt::format("ringbound-replay {}\n", kSimulationVersion)), 0u);
  const std::string old = "ringbound-replay 1" + text.substr(text.find('\n'));
  std::string error;
  std::optional<Replay> read = ParseReplay(old, "old.replay", error);
  ASSERT_TRUE(read) << error;
  ReplayCheckResult result = CheckReplay(*read, content);
  EXPECT_FALSE(result.Passed());
  EXPECT_FALSE(result.versionMatches);
  EXPECT_EQ(result.firstDifferentFrame, -1);
  EXPECT_NE(result.message.find("simulation version 1"), std::string::npos) << result.message;
  // One that no longer parses names its version too.
  EXPECT_FALSE(ParseReplay(old.substr(0, old.find("p2 ")), "old.replay", error));
  EXPECT_NE(error.find("recorded by simulation version 1"), std::string::npos) << error;
}

// Version 2 hashed the state a byte at a time; its replays' hashes mean nothing to the word-wide
// hash, so such a replay is not re-run and says which version it is from.
TEST_F(ReplayTest, AReplayHashedByteWiseByVersionTwoIsNotReRun) {
  Replay replay;
  Record(300, replay);
  const std::string text = FormatReplay(replay);
  std::string error;
  std::optional<Replay> read =
      ParseReplay("ringbound-replay 2" + text.substr(text.find('\n')), "old.replay", error);
  ASSERT_TRUE(read) << error;
  ReplayCheckResult result = CheckReplay(*read, content);
  EXPECT_FALSE(result.versionMatches);
  EXPECT_NE(result.message.find(fmt::format("recorded by simulation version 2, this game runs "
                                            "version {}; not re-run",
                                            kSimulationVersion)),
            std::string::npos)
      << result.message;
}

// A replay saved by an editor that ends its lines with "\r\n" reads as the same replay.
TEST_F(ReplayTest, CrlfLineEndsReadAsTheSameReplay) {
  Replay replay;
  Record(300, replay);
  std::string text;
  for (char c : FormatReplay(replay)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string error;
  std::optional<Replay> read = ParseReplay(text, "crlf.replay", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->fighters, replay.fighters);
  EXPECT_EQ(read->stage, replay.stage);
  EXPECT_EQ(read->inputs, replay.inputs);
  EXPECT_EQ(read->hashes, replay.hashes);
  EXPECT_TRUE(CheckReplay(*read, content).Passed());
}

// A replay names the stage and fighters it was fought with; others than the content's are
// refused before anything is played.
TEST_F(ReplayTest, AnUnknownStageOrFighterDoesNotFitTheContent) {
  Replay replay;
  Record(60, replay);
  std::string error;
  EXPECT_TRUE(ReplayFitsContent(replay, content, error)) << error;
  Replay otherStage = replay;
  otherStage.stage = "Moon Base";
  EXPECT_FALSE(ReplayFitsContent(otherStage, content, error));
  EXPECT_NE(error.find("stage \"Moon Base\""), std::string::npos) << error;
  Replay otherFighter = replay;
  otherFighter.fighters[1] = "Nobody";
  EXPECT_FALSE(ReplayFitsContent(otherFighter, content, error));
  EXPECT_NE(error.find("fighter2 \"Nobody\""), std::string::npos) << error;
}

}  // namespace
}  // namespace rb::fighting
