/*
 * Checks how the career framework turns the fighters' records, the stored upgrades and the career
 * level into the life, damage, gauge and computer tier of a match. Each test picks a mode and two
 * fighters, passes a prepared MatchSetup through ConfigureMatch, and reads back what was changed.
 * A value that comes back as it went in shows that the framework left that side alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"

#include "fighting/FightingConfig.h"
#include "fighting/battle/BattleState.h"

#include "game/career/CareerRun.h"
#include "game/career/DefaultFightingFramework.h"

#include "tests/game/career/GameHooksScene.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The records on the scene's fighter templates: Kaede (0) health 100, power 80; Brann (1)
// health 900, power 120.
class MatchStrengthTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const auto& [name, text] : test::kGameHooksFighters) WriteTemplate(name, text);
    ASSERT_TRUE(LoadSceneText(test::kGameHooksScene));
    Frames(1);
  }
  // The run outlives the scene, so a level chosen here would otherwise reach the next test.
  void TearDown() override {
    CareerRun::Get() = {};
    GameFixture::TearDown();
  }
  // Lives of 1 and 2 match no record and differ from each other, so an untouched side is easy to
  // tell.
  fighting::MatchSetup Configure() {
    fighting::MatchSetup setup;
    setup.sides[0] = {.life = 1, .damagePercent = 100};
    setup.sides[1] = {.life = 2, .damagePercent = 100};
    Find("Framework")->GetComponent<DefaultFightingFramework>()->ConfigureMatch(config(), setup);
    return setup;
  }
  FightingConfig& config() { return *Find("Config")->GetComponent<FightingConfig>(); }
  /// The gauge points of side `side`'s full bar, the roster's entry saying 1000.
  int MaxGauge(const fighting::MatchSetup& setup, int side) {
    // The 1000 comes back unchanged when a side has no record to take its gauge from.
    return Find("Framework")
        ->GetComponent<DefaultFightingFramework>()
        ->MaxGaugePoints(config(), setup, side, 1000);
  }
};

// The numbers fit 20 life and 10 damage per upgrade: Kaede at levels 2 and 3 has 100 + 2 * 20 =
// 140 and 80 + 3 * 10 = 110. A career opponent's record is not used. Its strength fits 400 + 20 *
// index and 50 + 6 * index, so index 4 gives 480 and 74 even for Brann, whose record says 900 and
// 120.
TEST_F(MatchStrengthTest, LifeAndDamageFollowTheRecordsUpgradesAndCareerLevel) {
  struct Case {
    const char* what;
    FightingMode mode;
    int level;
    const char* player1;
    const char* player2;
    int healthLevel, powerLevel;  // stored for Kaede
    int life1, percent1, life2, percent2;
  };
  const Case cases[] = {
      {"upgraded Kaede against Brann in versus", FightingMode::Versus, 0, "Kaede", "Brann", 2, 3,
       140, 110, 900, 120},
      {"career level index 4 opponent", FightingMode::Story, 4, "Kaede", "Brann", 2, 3, 140, 110,
       480, 74},
      {"career level index 0 opponent", FightingMode::Story, 0, "Brann", "Kaede", 2, 3, 900, 120,
       400, 50},
      // The opponent's upgrades never count: player 2 reads the bare record.
      {"Kaede as the opponent", FightingMode::Versus, 0, "Brann", "Kaede", 5, 5, 900, 120, 100, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config().mode = c.mode;
    CareerRun::Get().ChooseLevel(c.level, 0, 0, 0);
    // The key ends in the roster index, so these are Kaede's upgrades whichever side she is on.
    // Brann has none stored and plays with his bare record.
    PlayerPrefs::SetInt("healthLevel0", c.healthLevel);
    PlayerPrefs::SetInt("powerLevel0", c.powerLevel);
    config().player1Choice = c.player1;
    config().player2Choice = c.player2;
    const fighting::MatchSetup setup = Configure();
    EXPECT_EQ(setup.sides[0].life, c.life1);
    EXPECT_EQ(setup.sides[0].damagePercent, c.percent1);
    EXPECT_EQ(setup.sides[1].life, c.life2);
    EXPECT_EQ(setup.sides[1].damagePercent, c.percent2);
    // A full gauge bar is as many points as the fighter's life.
    EXPECT_EQ(MaxGauge(setup, 0), c.life1);
    EXPECT_EQ(MaxGauge(setup, 1), c.life2);
  }
}

// The career's computer plays at its level's tier; a versus match keeps the tier the session
// took from the CPU level chosen on the versus screen.
TEST_F(MatchStrengthTest, TheCareerComputerPlaysAtItsLevelsTierAndVersusAtTheChosenOne) {
  struct Case {
    FightingMode mode;
    int level;
    fighting::CpuTier tier;
  };
  // The career tiers change every ten levels: index 14 gives 14 / 10 = 1, Normal, and 25 gives 2,
  // Hard. The versus case uses 25 as well, to show that the level has no say there.
  const Case cases[] = {{FightingMode::Story, 0, fighting::CpuTier::Easy},
                        {FightingMode::Story, 14, fighting::CpuTier::Normal},
                        {FightingMode::Story, 25, fighting::CpuTier::Hard},
                        {FightingMode::Versus, 25, fighting::CpuTier::Expert}};
  config().player1Choice = "Kaede";
  config().player2Choice = "Brann";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " level " + std::to_string(c.level));
    config().mode = c.mode;
    CareerRun::Get().ChooseLevel(c.level, 0, 0, 0);
    fighting::MatchSetup setup;
    // Expert is none of the career tiers expected above, so a tier that was not replaced would
    // fail the check.
    setup.sides[1].tier = fighting::CpuTier::Expert;  // the versus screen's choice
    Find("Framework")->GetComponent<DefaultFightingFramework>()->ConfigureMatch(config(), setup);
    EXPECT_EQ(setup.sides[1].tier, c.tier);
  }
}

// Training changes neither side, not even Kaede, who has a record. In versus each side is settled
// separately: Kaede gets her 100, while the unknown fighter keeps the prepared life of 2.
TEST_F(MatchStrengthTest, TrainingAndUnknownFightersKeepTheFrameworksSetUp) {
  config().player1Choice = "Kaede";
  config().player2Choice = "Nobody";
  config().mode = FightingMode::Training;
  fighting::MatchSetup setup = Configure();
  EXPECT_EQ(setup.sides[0].life, 1);
  EXPECT_EQ(setup.sides[1].life, 2);
  EXPECT_EQ(MaxGauge(setup, 0), 1000);
  config().mode = FightingMode::Versus;
  setup = Configure();
  EXPECT_EQ(setup.sides[0].life, 100);
  EXPECT_EQ(setup.sides[1].life, 2);
  // The gauge follows the same split: 100 points for the side with a record, the roster's 1000 for
  // the other.
  EXPECT_EQ(MaxGauge(setup, 0), 100);
  EXPECT_EQ(MaxGauge(setup, 1), 1000);
  EXPECT_TRUE(log_.Contains("'Nobody' is not on the roster"));
}

}  // namespace
}  // namespace rb
