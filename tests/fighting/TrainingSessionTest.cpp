#include <gtest/gtest.h>

#include <vector>

#include "fighting/Training.h"
#include "fighting/battle/FrameData.h"

#include "tests/fighting/BattleFixture.h"

namespace rb {
namespace {

using namespace fighting;

// Recording while player 1 steers the dummy, then the dummy plays the frames back on a loop.
TEST(DummyRecordingTest, PlaybackRepeatsTheRecordedFramesOnALoop) {
  DummyRecording recording;
  EXPECT_FALSE(recording.StartPlayback()) << "nothing recorded yet";
  EXPECT_FALSE(recording.Next(kInputLP).has_value()) << "off: the dummy does its own action";
  recording.StartRecording();
  const std::vector<PlayerInput> kept = {kInputRight, kInputRight, kInputDown | kInputLK, 0};
  for (PlayerInput input : kept) EXPECT_EQ(recording.Next(input), input);
  ASSERT_TRUE(recording.StartPlayback());
  std::vector<PlayerInput> played;
  for (size_t i = 0; i < kept.size() * 2; ++i) played.push_back(*recording.Next(kInputHP));
  EXPECT_EQ(played, (std::vector<PlayerInput>{kInputRight, kInputRight, kInputDown | kInputLK, 0,
                                              kInputRight, kInputRight, kInputDown | kInputLK, 0}));
  recording.Stop();
  EXPECT_FALSE(recording.Next(0).has_value());
}

// The session on the simulation: what the dummy is fed, and that a recording made facing one way
// plays back forward after the fighters crossed.
class TrainingSessionTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    session.Begin(state, content);
  }
  std::array<PlayerInput, 2> Inputs(PlayerInput controls) {
    return session.Inputs(state, controls);
  }
  TrainingSession session;
};

TEST_F(TrainingSessionTest, TheDummysActionsAndControllers) {
  const struct {
    DummyAction action;
    PlayerInput dummy;
    Controller controller;
  } cases[] = {
      {DummyAction::Stand, 0, Controller::Human},
      {DummyAction::Crouch, kInputDown, Controller::Human},
      {DummyAction::Jump, kInputUp, Controller::Human},
      {DummyAction::Cpu, 0, Controller::Cpu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DummyActionName(c.action));
    session.options.action = c.action;
    session.options.cpuTier = CpuTier::Hard;
    session.Apply(state);
    EXPECT_EQ(Inputs(kInputLP), (std::array<PlayerInput, 2>{kInputLP, c.dummy}));
    EXPECT_EQ(state.setup.sides[1].controller, c.controller);
    EXPECT_EQ(state.setup.sides[1].tier, CpuTier::Hard);
  }
}

TEST_F(TrainingSessionTest, RecordedInputsPlayBackRelativeToTheDummysFacing) {
  session.options.action = DummyAction::Cpu;
  session.AdvanceRecording();
  session.Apply(state);
  EXPECT_EQ(state.setup.sides[1].controller, Controller::Human) << "the player steers it";
  ASSERT_EQ(state.fighters[1].facing, -1);
  // Player 1's controls drive the dummy; player 1 stands meanwhile.
  EXPECT_EQ(Inputs(kInputLeft), (std::array<PlayerInput, 2>{0, kInputLeft}));
  EXPECT_EQ(Inputs(kInputHK), (std::array<PlayerInput, 2>{0, kInputHK}));
  session.AdvanceRecording();
  EXPECT_EQ(session.recording().mode(), DummyRecording::Mode::Playing);
  EXPECT_EQ(Inputs(kInputLP), (std::array<PlayerInput, 2>{kInputLP, kInputLeft}));
  EXPECT_EQ(Inputs(0), (std::array<PlayerInput, 2>{0, kInputHK}));
  // Sides swapped: forward is now right.
  state.fighters[1].facing = 1;
  EXPECT_EQ(Inputs(0), (std::array<PlayerInput, 2>{0, kInputRight}));
  session.AdvanceRecording();
  session.Apply(state);
  EXPECT_EQ(state.setup.sides[1].controller, Controller::Cpu) << "back to its own action";
}

TEST(InputLogTest, CountsFramesPerInputNewestFirstAndKeepsFifteen) {
  InputLog log;
  for (int i = 0; i < 3; ++i) log.Add(kInputRight, 1);
  log.Add(kInputRight | kInputLP, 1);
  log.Add(kInputLeft | kInputDown, -1);  // down-forward for a fighter facing left
  EXPECT_EQ(log.Text(), "3              1\n6+LP           1\n6              3\n");
  for (int i = 0; i < 40; ++i) log.Add(i % 2 ? kInputLK : kInputHK, 1);
  const std::string text = log.Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(InputLog::kEntries));
}

TEST(TrainingMenuTest, RowsWrapAndChangeTheirOptions) {
  TrainingMenu menu;
  TrainingOptions options;
  menu.Move(-1);
  EXPECT_EQ(menu.row(), TrainingMenu::Row::Close);
  EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::Close);
  menu.Move(1);
  menu.Change(-1, options);
  EXPECT_EQ(options.action, DummyAction::Cpu);
  menu.Move(2);
  menu.Change(1, options);
  menu.Change(1, options);
  EXPECT_EQ(options.guard, GuardMode::AfterFirstHit);
  // The reversal goes round "Off" and the dummy's moves.
  menu.dummyMoves = {"5LP", "236236P"};
  menu.Move(1);
  menu.Change(-1, options);
  EXPECT_EQ(options.reversal, 1);
  EXPECT_NE(menu.Text(options, DummyRecording::Mode::Off).find("> Reversal     < 236236P >"),
            std::string::npos);
  menu.Change(1, options);
  EXPECT_EQ(options.reversal, -1) << "Off";
  // Four record slots round the arrows; a press works the chosen one.
  menu.Move(1);
  menu.Change(-1, options);
  EXPECT_EQ(options.slot, 3);
  EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::Record);
  EXPECT_NE(menu.Text(options, DummyRecording::Mode::Playing).find("< 4 > playing (stop)"),
            std::string::npos);
  menu.Move(1);
  menu.Change(-1, options);
  EXPECT_EQ(options.position, StartPosition::RightCorner);
  menu.Move(1);
  EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::None);
  EXPECT_TRUE(options.fullGauge);
  menu.Move(1);
  EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::None);
  EXPECT_TRUE(options.showBoxes);
  EXPECT_NE(menu.Text(options, DummyRecording::Mode::Off).find("> Show boxes   < On >"),
            std::string::npos);
}

// The CPU level is a scale, stepped as on the versus screen: the arrows stop at Easy and Expert,
// a press (Enter) steps on and goes round from Expert to Easy.
TEST(TrainingMenuTest, TheCpuLevelStopsAtItsEndsUnderTheArrowsAndAPressGoesRound) {
  TrainingMenu menu;
  menu.Move(1);
  ASSERT_EQ(menu.row(), TrainingMenu::Row::CpuTier);
  struct Case {
    CpuTier from;
    int step;  // an arrow, or 0 for a press
    CpuTier to;
  };
  const Case cases[] = {{CpuTier::Expert, 1, CpuTier::Expert}, {CpuTier::Easy, -1, CpuTier::Easy},
                        {CpuTier::Normal, 1, CpuTier::Hard},   {CpuTier::Normal, -1, CpuTier::Easy},
                        {CpuTier::Hard, 0, CpuTier::Expert},   {CpuTier::Expert, 0, CpuTier::Easy}};
  for (const Case& c : cases) {
    TrainingOptions options;
    options.cpuTier = c.from;
    if (c.step == 0) {
      EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::None);
    } else {
      menu.Change(c.step, options);
    }
    EXPECT_EQ(options.cpuTier, c.to) << CpuTierName(c.from) << " step " << c.step;
  }
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// The meter's advantage, measured as the fighters recover, is the frame-data table's for a jab
// that hits or is blocked on its first active frame.
TEST_F(TrainingSessionTest, TheExchangeMeterMatchesTheFrameDataTable) {
  const int jab = MoveIndex(0, "5LP");
  const MoveContent& move = content.fighters[0].moves[jab];
  for (GuardMode guard : {GuardMode::None, GuardMode::All}) {
    SCOPED_TRACE(GuardModeName(guard));
    session.options.guard = guard;
    session.Apply(state);
    session.meter.Reset();
    Place(110);
    for (int frame = 0; frame < 40; ++frame) {
      const StepEvents events = Frame(frame == 0 ? kInputLP : 0);
      session.meter.Observe(state, content, events);
    }
    ASSERT_TRUE(session.meter.advantage.has_value());
    EXPECT_EQ(session.meter.onBlock, guard == GuardMode::All);
    EXPECT_EQ(*session.meter.advantage,
              FrameAdvantage(move, guard == GuardMode::All ? move.blockstun : move.hitstun));
    if (guard == GuardMode::None) {
      EXPECT_EQ(session.meter.comboHits, 1);
      EXPECT_EQ(session.meter.lastDamage, move.damage);
    }
  }
}

}  // namespace
}  // namespace rb
