#include <gtest/gtest.h>

#include <fmt/format.h>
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
  // While recording, Next hands back the input it is given, so the dummy moves live as its inputs
  // are stored.
  for (PlayerInput input : kept) EXPECT_EQ(recording.Next(input), input);
  ASSERT_TRUE(recording.StartPlayback());
  std::vector<PlayerInput> played;
  // Eight reads of a four-frame recording run through it exactly twice. The punch passed in must
  // not show up, since playback ignores the live input.
  for (size_t i = 0; i < kept.size() * 2; ++i) played.push_back(*recording.Next(kInputHP));
  EXPECT_EQ(played, (std::vector<PlayerInput>{kInputRight, kInputRight, kInputDown | kInputLK, 0,
                                              kInputRight, kInputRight, kInputDown | kInputLK, 0}));
  recording.Stop();
  EXPECT_FALSE(recording.Next(0).has_value());
}

// The frames before the first input (the player's hands coming back from the menu) are not part
// of the recording: playback starts with what the player did, at once.
TEST(DummyRecordingTest, ARecordingStartsWithItsFirstInput) {
  DummyRecording recording;
  recording.StartRecording();
  for (int frame = 0; frame < 30; ++frame) recording.Next(0);
  EXPECT_FALSE(recording.StartPlayback()) << "nothing but neutral frames";
  recording.StartRecording();
  for (int frame = 0; frame < 30; ++frame) recording.Next(0);
  recording.Next(kInputLP);
  recording.Next(0);
  ASSERT_TRUE(recording.StartPlayback());
  EXPECT_EQ(recording.frames(), 2u);
  EXPECT_EQ(recording.Next(0), kInputLP);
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
  // Apply carries the controller and the tier into the match set-up. For the Cpu action the fed
  // input stays 0, because the set-up's controller plays that side instead.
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

// Each of the four slots keeps its own recording; playing one stops any other, and a kept slot
// plays again from the Play row without being recorded over.
TEST_F(TrainingSessionTest, FourSlotsKeepTheirOwnRecordings) {
  const PlayerInput kept[TrainingOptions::kSlots] = {kInputLeft, kInputHK, kInputDown | kInputLK,
                                                     kInputUp};
  for (int slot = 0; slot < TrainingOptions::kSlots; ++slot) {
    session.options.slot = slot;
    session.AdvanceRecording();
    ASSERT_EQ(session.recording().mode(), DummyRecording::Mode::Recording);
    Inputs(kept[slot]);
    session.AdvanceRecording();
    ASSERT_EQ(session.recording().mode(), DummyRecording::Mode::Playing);
  }
  session.TogglePlayback();
  EXPECT_EQ(session.RecordingStatus(), "") << "the last one stopped";
  for (int slot = TrainingOptions::kSlots - 1; slot >= 0; --slot) {
    SCOPED_TRACE(slot);
    session.options.slot = slot;
    session.TogglePlayback();
    EXPECT_EQ(session.RecordingStatus(), "Slot " + std::to_string(slot + 1) + ": playing");
    EXPECT_EQ(Inputs(kInputLP), (std::array<PlayerInput, 2>{kInputLP, kept[slot]}));
  }
  session.TogglePlayback();
  EXPECT_EQ(session.RecordingStatus(), "");
  EXPECT_EQ(Inputs(kInputLP), (std::array<PlayerInput, 2>{kInputLP, 0}));
}

// With a reversal set the dummy does that move on the first frame it can act after blocking,
// a motion move too (its motion entered over the end of the block stun).
TEST_F(TrainingSessionTest, TheDummyDoesItsReversalAsSoonAsItCanActAfterABlock) {
  for (const char* name : {"5LP", "214HP"}) {
    SCOPED_TRACE(name);
    const int reversal = MoveIndex(1, name);
    session.options.guard = GuardMode::All;
    session.options.reversal = reversal;
    session.Apply(state);
    ResetPositions(state, content);
    Place(110);
    bool blocked = false;
    int freeAt = -1, startedAt = -1;
    for (int frame = 0; frame < 60 && startedAt < 0; ++frame) {
      const std::array<PlayerInput, 2> inputs = Inputs(frame == 0 ? kInputLP : 0);
      const bool couldAct = Actionable(state.fighters[1], content.fighters[1]);
      if (blocked && couldAct && freeAt < 0) freeAt = frame;
      const StepEvents events = Frame(inputs[0], inputs[1]);
      blocked |= Find(events, BattleEventType::Block).has_value();
      if (state.fighters[1].move == reversal) startedAt = frame;
    }
    ASSERT_TRUE(blocked);
    ASSERT_GE(freeAt, 0);
    EXPECT_EQ(startedAt, freeAt) << "the move starts on the first free frame";
  }
}

// A reset puts the fighters at the chosen start: mid-screen, or the dummy's back to a wall with
// player 1 in front of it, facing each other.
TEST_F(TrainingSessionTest, StartPositionsPutTheDummyInEitherCorner) {
  const StageContent& stage = content.stage;
  const struct {
    StartPosition position;
    int32_t dummy, player;
  } cases[] = {
      {StartPosition::Mid, stage.startDistance / 2, -stage.startDistance / 2},
      {StartPosition::LeftCorner, stage.left, stage.left + stage.startDistance / 2},
      {StartPosition::RightCorner, stage.right, stage.right - stage.startDistance / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StartPositionName(c.position));
    session.options.position = c.position;
    Place(300);
    state.fighters[1].life = 1;
    session.ResetPositions(state);
    EXPECT_EQ(state.fighters[1].x, c.dummy);
    EXPECT_EQ(state.fighters[0].x, c.player);
    EXPECT_EQ(state.fighters[1].life, content.fighters[1].life);
    Frame();
    EXPECT_EQ(state.fighters[0].facing, state.fighters[0].x < state.fighters[1].x ? 1 : -1);
    EXPECT_EQ(state.fighters[1].facing, -state.fighters[0].facing);
  }
}

// The frame meter counts a jab's startup, active and recovery frames as the table gives them,
// and the dummy's hit stun beside them.
TEST_F(TrainingSessionTest, TheFrameMeterShowsTheMovesFramesAndTheStun) {
  const MoveContent& jab = content.fighters[0].moves[MoveIndex(0, "5LP")];
  Place(110);
  for (int frame = 0; frame < 60; ++frame) {
    Frame(frame == 0 ? kInputLP : 0);
    session.frameMeter.Observe(state, content);
  }
  auto count = [&](size_t side, FrameKind kind) {
    const auto& cells = session.frameMeter.cells(side);
    return std::count(cells.begin(), cells.begin() + session.frameMeter.length(), kind);
  };
  EXPECT_EQ(count(0, FrameKind::Startup), jab.startup);
  // The hit stops both fighters for the hitstop: the active frame it landed on lasts that long.
  EXPECT_EQ(count(0, FrameKind::Active), jab.active + jab.hitstop);
  EXPECT_EQ(count(0, FrameKind::Recovery), jab.recovery);
  EXPECT_GE(count(1, FrameKind::Stun), jab.hitstun);
  const std::string layer = session.frameMeter.Layer(FrameKind::Startup);
  EXPECT_EQ(std::count(layer.begin(), layer.end(), '\n'), 2);
}

TEST_F(TrainingSessionTest, AFullGaugeStaysFull) {
  session.Refill(state);
  EXPECT_EQ(state.fighters[0].gauge, 0);
  session.options.fullGauge = true;
  session.Refill(state);
  EXPECT_EQ(state.fighters[0].gauge, content.fighters[0].gaugeMax);
  EXPECT_EQ(state.fighters[1].gauge, content.fighters[1].gaugeMax);
}

TEST(InputLogTest, CountsFramesPerInputNewestFirstAndKeepsFifteen) {
  InputLog log;
  for (int i = 0; i < 3; ++i) log.Add(kInputRight, 1);
  log.Add(kInputRight | kInputLP, 1);
  log.Add(kInputLeft | kInputDown, -1);  // down-forward for a fighter facing left
  // The newest entry comes first, with directions as numpad digits seen from the fighter: right
  // while facing 1 is 6, and left with down while facing -1 is 3. Three equal frames share one
  // entry with the count 3.
  EXPECT_EQ(log.Text(), "3              1\n6+LP           1\n6              3\n");
  // The two inputs take turns, so no frame joins the entry before it. Forty new entries come in
  // and the log must drop the oldest.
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
  EXPECT_EQ(menu.Confirm(options), TrainingMenu::Request::Play);
  EXPECT_NE(menu.Text(options, DummyRecording::Mode::Off).find("> Playback     play slot 4"),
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
    // The readout is the table's column, word for word.
    const int advantage = *session.meter.advantage;
    const std::string value = fmt::format("{}{}", advantage > 0 ? "+" : "", advantage);
    const std::string table = FrameDataTable(content);
    const size_t row = table.find("\n5LP");
    ASSERT_NE(row, std::string::npos);
    const std::string line = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
    EXPECT_NE(line.find(fmt::format(" {} ", value)), std::string::npos) << line;
    EXPECT_NE(session.meter.Text().find(
                  fmt::format("On {} {}", guard == GuardMode::All ? "block" : "hit", value)),
              std::string::npos);
    EXPECT_EQ(session.meter.Text().find("active frame"), std::string::npos) << "its first";
    if (guard == GuardMode::None) {
      EXPECT_NE(session.meter.Text().find("Combo 1 hit, "), std::string::npos);
    }
  }
}

// A super that knocks down reads "KD" as in the table, with what the wake-up leaves.
TEST_F(TrainingSessionTest, AKnockdownReadsAsTheTableDoes) {
  const int super = MoveIndex(0, "236236P");
  Place(110);
  state.fighters[0].gauge = content.fighters[0].gaugeMax;
  const PlayerInput motion[] = {kInputDown, kInputDown | kInputRight, kInputRight,
                                kInputDown, kInputDown | kInputRight, kInputRight | kInputLP};
  bool started = false;
  for (int frame = 0; frame < 200; ++frame) {
    const StepEvents events = Frame(frame < 6 ? motion[frame] : 0);
    started |= state.fighters[0].move == super;
    session.meter.Observe(state, content, events);
  }
  ASSERT_TRUE(started);
  ASSERT_TRUE(session.meter.advantage.has_value());
  EXPECT_TRUE(session.meter.knockdown);
  EXPECT_NE(session.meter.Text().find("On hit KD, "), std::string::npos) << session.meter.Text();
}

}  // namespace
}  // namespace rb
