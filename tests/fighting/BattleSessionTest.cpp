#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

#include "engine/ui/Text.h"

#include "fighting/BattleSession.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "tests/fighting/FightingFixture.h"
#include "tests/fighting/FightingScene.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using fighting::RoundPhase;

// A framework whose screens something covers while `covered` is set, as a game's full-screen ad
// does.
class CoveredFramework : public FightingFramework {
 public:
  bool IsCovered() const override { return covered; }
  bool covered = false;
};

// The framework's test scene with the shipped battle content and the session handed to the
// framework; the match is Kaede against Brann.
class BattleSessionTest : public test::FightingFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    FightingFixture::RegisterTypes(registry);
    registry.Register<CoveredFramework>("CoveredFramework").Inherit<FightingFramework>();
  }
  void SetUp() override {
    FightingFixture::SetUp();
    fs::copy_file(fs::path(RB_CONTENT_DIR) / "battle.json", contentDir_ / "battle.json");
    fs::copy(fs::path(RB_CONTENT_DIR) / "fighters", contentDir_ / "fighters");
    ASSERT_TRUE(LoadSceneText(test::kFightingScene));
    Frames(1);
    session = Find("Canvas/Battle/Session")->GetComponent<BattleSession>();
    framework().battleSession = session;
    config().player1Choice = "Kaede";
    config().player2Choice = "Brann";
  }
  FightingFramework& framework() { return *FightingFramework::Current(); }
  FightingConfig& config() { return *FightingConfig::Current(); }
  bool Shows(const char* path) { return Find(path)->activeInHierarchy(); }
  std::string TextAt(const std::string& path) { return Find(path)->GetComponent<Text>()->text(); }
  /// Starts the battle straight from the loading step, past the fade.
  void StartBattle(FightingMode mode) {
    config().mode = mode;
    framework().StartBattle();
    RunFor(0.3);
    ASSERT_TRUE(Shows("Canvas/Battle"));
  }
  BattleSession* session = nullptr;
};

TEST_F(BattleSessionTest, StepsAtSixtyHertzOnGameTimeAndShowsTheRound) {
  StartBattle(FightingMode::Versus);
  const uint32_t before = session->state()->frame;
  RunFor(1.0);
  EXPECT_EQ(session->state()->frame - before, 60u);
  EXPECT_EQ(TextAt("Canvas/Battle/Name2"), "Brann");
  EXPECT_EQ(session->view().fighters[0].life, session->view().fighters[0].maxLife);
  // The intro counts down to the fight.
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  Frames(1);
  EXPECT_TRUE(TextAt("Canvas/Battle/Announcement").empty());
  EXPECT_FALSE(Find("Canvas/Battle/Announcement")->activeSelf());
}

TEST_F(BattleSessionTest, APauseStopsTheFight) {
  StartBattle(FightingMode::Versus);
  framework().Pause();
  const uint32_t paused = session->state()->frame;
  RunFor(1.0);
  EXPECT_EQ(session->state()->frame, paused);
  framework().Unpause();
  RunFor(0.5);
  EXPECT_EQ(session->state()->frame, paused + 30);
}

TEST_F(BattleSessionTest, Player1sKeysMoveTheirFighterAgainstTheTrainingDummy) {
  StartBattle(FightingMode::Training);
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  const int32_t x1 = session->state()->fighters[0].x;
  const int32_t x2 = session->state()->fighters[1].x;
  engine_->input().QueueKey("d", true);
  RunFor(0.25);  // a few steps: not yet near enough to push the other
  engine_->input().QueueKey("d", false);
  EXPECT_GT(session->state()->fighters[0].x, x1) << "walked forward";
  EXPECT_EQ(session->state()->fighters[1].x, x2) << "the dummy stands still";
}

// The button that confirmed the last menu choice is still down when the fight starts, and the
// one that closed the pause when it resumes: the battle does not see either until it is let go,
// so neither acts.
TEST_F(BattleSessionTest, ControlsHeldFromTheMenuDoNotActUntilReleased) {
  auto heldNow = [this] {
    const fighting::BattleState& state = *session->state();
    const auto& input = state.fighters[0].input;
    return input.held[(state.frame - 1) % input.kFrames];
  };
  engine_->input().QueueKey("pad a", true);  // Submit and light punch
  Frames(1);
  StartBattle(FightingMode::Training);
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  Frames(1);
  EXPECT_EQ(heldNow() & fighting::kInputLP, 0) << "the first fight frame";
  engine_->input().QueueKey("pad a", false);
  Frames(1);
  TapKey("pad a");
  EXPECT_GE(session->state()->fighters[0].move, 0) << "a fresh press punches";
  RunFor(1.0);
  ASSERT_EQ(session->state()->fighters[0].move, -1);
  // The pause's Resume pressed with the gamepad's A: it goes down on the frame the pause ends.
  framework().Pause();
  Frames(1);
  engine_->input().QueueKey("pad a", true);
  Frames(1);
  framework().Unpause();
  RunFor(0.3);
  EXPECT_EQ(session->state()->fighters[0].move, -1) << "no punch from the resume press";
  EXPECT_EQ(heldNow() & fighting::kInputLP, 0);
  engine_->input().QueueKey("pad a", false);
  Frames(1);
}

// At 60 frames a second with a little jitter every frame runs a step, so a press is in the step
// of its own frame; at 144 a tap on a frame without a step is kept for the next one.
TEST_F(BattleSessionTest, APressActsInTheStepOfItsFrame) {
  StartBattle(FightingMode::Training);
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  for (int frame = 0; frame < 120; ++frame) {
    frameTime = (frame % 2 ? 1.1 : 0.9) / 60;  // a display's frames, a little early or late
    const uint32_t before = session->state()->frame;
    Frames(1);
    ASSERT_GE(session->state()->frame, before + 1) << "frame " << frame;
  }
  frameTime = 1.0 / 144;
  for (int tap = 0; tap < 5; ++tap) {
    ASSERT_EQ(session->state()->fighters[0].move, -1);
    TapKey("u");  // down one frame, up the next
    RunFor(0.02);
    EXPECT_GE(session->state()->fighters[0].move, 0) << "tap " << tap;
    RunFor(1.5);
    Frames(1);  // a different phase against the steps each time
  }
}

// The roster's entry says how many gauge points make a full bar; the battle fills it at the
// content's own pace (its gaugeMax of 1000), each gain the same share of the bar.
TEST_F(BattleSessionTest, TheGaugeCountsTheEntrysPointsAtTheContentsPace) {
  CharacterEntry kaede;
  kaede.name = "Kaede";
  kaede.maxGaugePoints = 500;
  config().characters.push_back(kaede);
  StartBattle(FightingMode::Training);
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  for (int punch = 0; punch < 3; ++punch) {
    TapKey("u");  // heavy punch: 10 of the content's 1000 on a whiff
    RunFor(0.6);
  }
  const int32_t gauge = session->state()->fighters[0].gauge;
  ASSERT_EQ(session->content()->fighters[0].gaugeMax, 1000);
  ASSERT_EQ(gauge, 30);
  EXPECT_EQ(session->view().fighters[0].maxGauge, 500);
  EXPECT_EQ(session->view().fighters[0].gauge, 15);
}

TEST_F(BattleSessionTest, AFinishedMatchGoesToTheResultWithItsScore) {
  config().roundTimer = 2;
  config().totalRounds = 1;
  config().cpuDifficulty = CpuDifficulty::Expert;
  StartBattle(FightingMode::Versus);
  // Intro, a round of 2 s, the pause after it, the result on screen for 1 s, and the fade.
  RunFor(10);
  ASSERT_EQ(session->state()->phase, RoundPhase::MatchOver);
  EXPECT_TRUE(Shows("Canvas/Result"));
  const MatchResult& result = framework().lastResult();
  EXPECT_EQ(result.winner, session->state()->matchWinner);
  EXPECT_EQ(result.roundsWon[0], session->state()->roundsWon[0]);
  EXPECT_EQ(result.roundsWon[1], session->state()->roundsWon[1]);
  EXPECT_FLOAT_EQ(result.timeLeft, static_cast<float>(session->state()->timer / 60.0));
}

TEST_F(BattleSessionTest, AMatchEndedByHandGoesToTheResultWithItsWinnerAndTimeLeft) {
  StartBattle(FightingMode::Versus);
  EXPECT_FALSE(session->EndMatch(2, 10)) << "neither side";
  EXPECT_FALSE(session->EndMatch(0, -0.5f));
  EXPECT_FALSE(session->EndMatch(0, session->roundSeconds() + 0.01f)) << "more than a round";
  framework().Pause();
  EXPECT_FALSE(session->EndMatch(0, 10)) << "paused: the battle screen is hidden";
  framework().Unpause();
  ASSERT_TRUE(session->running());
  ASSERT_TRUE(session->EndMatch(1, 15.01f));
  EXPECT_EQ(session->state()->phase, RoundPhase::MatchOver);
  const MatchResult& result = framework().lastResult();
  EXPECT_EQ(result.winner, 1);
  EXPECT_EQ(result.roundsWon[1], session->state()->setup.WinsNeeded());
  EXPECT_FLOAT_EQ(result.timeLeft, 15.01f) << "not rounded to a step";
  RunFor(1);
  EXPECT_TRUE(Shows("Canvas/Result"));
  EXPECT_FALSE(session->running());
  EXPECT_FALSE(session->EndMatch(0, 10)) << "over already";
}

// While something covers the screen (a full-screen ad), no battle time passes and nothing the
// player does there reaches the fight: a key held under it acts only once let go and pressed
// again.
TEST_F(BattleSessionTest, NothingOfTheFightRunsWhileTheScreenIsCovered) {
  std::string scene = test::kFightingScene;
  scene.replace(scene.find(R"("type": "FightingFramework")"), 27, R"("type": "CoveredFramework")");
  ASSERT_TRUE(LoadSceneText(scene));
  Frames(1);
  auto& covered = *dynamic_cast<CoveredFramework*>(FightingFramework::Current());
  session = Find("Canvas/Battle/Session")->GetComponent<BattleSession>();
  covered.battleSession = session;
  config().player1Choice = "Kaede";
  config().player2Choice = "Brann";
  covered.covered = true;
  StartBattle(FightingMode::Training);
  const uint32_t start = session->state()->frame;
  const int32_t x = session->state()->fighters[0].x;
  engine_->input().QueueKey("d", true);
  RunFor(5);
  EXPECT_EQ(session->state()->frame, start) << "no step under the cover";
  covered.covered = false;
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  RunFor(0.25);
  EXPECT_EQ(session->state()->fighters[0].x, x) << "the key held under the cover does not walk";
  engine_->input().QueueKey("d", false);
  Frames(1);
  engine_->input().QueueKey("d", true);
  RunFor(0.25);
  engine_->input().QueueKey("d", false);
  EXPECT_GT(session->state()->fighters[0].x, x) << "pressed again, it does";
}

// After a knockout the steps run at knockoutSlowRate of game time for a while, then at the full
// rate again; the fight's own KO pause is the same number of steps either way.
TEST_F(BattleSessionTest, AKnockoutRunsInSlowMotion) {
  config().player2IsCpu = false;
  CharacterEntry brann;
  brann.name = "Brann";
  brann.lifePoints = 1;  // he falls to the first hit
  config().characters.push_back(brann);
  StartBattle(FightingMode::Versus);
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  engine_->input().QueueKey("d", true);
  RunFor(1.0);  // walk up, then jab
  bool knockedOut = false;
  for (int frame = 0; frame < 600 && !knockedOut; ++frame) {
    engine_->input().QueueKey("j", frame % 2 == 0);
    Frames(1);
    for (const fighting::BattleEvent& e : session->recentEvents())
      knockedOut |= e.type == fighting::BattleEventType::Ko;
  }
  engine_->input().QueueKey("d", false);
  engine_->input().QueueKey("j", false);
  ASSERT_TRUE(knockedOut);
  const uint32_t at = session->state()->frame;
  RunFor(0.5);
  const uint32_t slow = session->state()->frame - at;
  EXPECT_NEAR(slow, 0.5 * 60 * session->knockoutSlowRate, 1.5);
  RunFor(1.0);  // past the slow motion
  const uint32_t then = session->state()->frame;
  RunFor(0.5);
  EXPECT_EQ(session->state()->frame - then, 30u) << "full speed again";
}

// A super starting holds the fight still for superFreezeSeconds with its display name on the
// view, then the fight goes on from the same step.
TEST_F(BattleSessionTest, ASuperFreezesTheFightAndShowsItsName) {
  StartBattle(FightingMode::Training);
  session->training()->options.fullGauge = true;
  while (session->state()->phase == RoundPhase::Intro) Frames(1);
  // 236236 + LP, facing right: down, down-forward, forward, twice, the punch with the last.
  const std::vector<std::vector<const char*>> motion = {{"s"}, {"s", "d"}, {"d"},
                                                        {"s"}, {"s", "d"}, {"d", "j"}};
  for (const auto& keys : motion) {
    for (const char* key : keys) engine_->input().QueueKey(key, true);
    Frames(1);
    for (const char* key : keys) engine_->input().QueueKey(key, false);
  }
  const int super = session->content()->fighters[0].FindMove("236236P");
  ASSERT_EQ(session->state()->fighters[0].move, super);
  EXPECT_EQ(session->view().superName, "Falling Petal Storm");
  EXPECT_GT(session->view().superFlash, 0.9f);
  const uint32_t frozenAt = session->state()->frame;
  RunFor(session->superFreezeSeconds - 0.05);
  EXPECT_EQ(session->state()->frame, frozenAt) << "held still";
  EXPECT_EQ(session->view().superName, "Falling Petal Storm");
  EXPECT_LT(session->view().superFlash, 0.2f) << "the flash fades";
  RunFor(0.2);
  EXPECT_GT(session->state()->frame, frozenAt);
  EXPECT_TRUE(session->view().superName.empty());
}

TEST_F(BattleSessionTest, ContentThatCannotBeReadSendsThePlayerBackToTheMenu) {
  config().player2Choice = "Nobody";
  config().mode = FightingMode::Versus;
  framework().StartBattle();
  RunFor(0.3);
  EXPECT_TRUE(Shows("Canvas/MainMenu"));
  EXPECT_FALSE(Shows("Canvas/Battle"));
  EXPECT_TRUE(log_.Contains("the battle cannot start: "));
  EXPECT_TRUE(log_.Contains("nobody.json"));
}

}  // namespace
}  // namespace rb
