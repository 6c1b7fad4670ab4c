/*
 * Plays the game's own additions to the fighting framework through its screens: buttons and
 * framework calls go in, and the tests read back the screen shown, the config, the coins and the
 * log. The scene has no ads manager, so an ad asked for is visible as a log line, which the tests
 * count. Battle state, reward flag and time scale are static and outlive a scene, so the fixture
 * resets them around each test. Where a change of screen fades or waits, time has to be run on
 * before the new screen can be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include "engine/ui/Text.h"

#include "fighting/BattleInterface.h"
#include "fighting/FightingConfig.h"
#include "fighting/battle/BattleState.h"

#include "game/career/CareerRun.h"
#include "game/career/DefaultCharacterSelectionScreen.h"
#include "game/career/DefaultFightingFramework.h"
#include "game/career/DefaultMainMenuScreen.h"
#include "game/career/DefaultMenuScreens.h"
#include "game/career/DefaultVersusModeAfterBattleScreen.h"
#include "game/career/LevelManager.h"
#include "game/core/CurrencyManager.h"

#include "tests/game/career/GameHooksScene.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// What the ads calls log in a scene without an ads manager: one line per interstitial asked for.
constexpr const char* kInterstitialAsked = "the interstitial skipped";

// Gives the tests short ways to the scene's objects. The lookups dereference what they find, so a
// name has to exist in the scene and carry the component asked for.
class GameHooksTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The scene's config names these templates as its fighters' models, so they have to be written
    // before the scene is loaded.
    for (const auto& [name, text] : test::kGameHooksFighters) WriteTemplate(name, text);
    // The battle state lives for the run; each test is a fresh run.
    CareerRun::Get() = {};
    DefaultVersusModeAfterBattleScreen::giveReward = false;
    ASSERT_TRUE(LoadSceneText(test::kGameHooksScene));
    Frames(1);
  }
  // Pausing changes the global time scale, and one test sets it to 0 itself. Without the reset the
  // next test could start with game time standing still.
  void TearDown() override {
    Time::SetTimeScale(1);
    GameFixture::TearDown();
  }

  DefaultFightingFramework& framework() {
    return *Find("Framework")->GetComponent<DefaultFightingFramework>();
  }
  FightingConfig& config() { return *Find("Config")->GetComponent<FightingConfig>(); }
  template <class Screen>
  Screen& screen(const std::string& name) {
    return *Find("Canvas/" + name)->GetComponent<Screen>();
  }
  // Name of the framework's current screen, or an empty string when none is shown, so a comparison
  // fails cleanly instead of dereferencing null.
  std::string Shown() {
    FightingScreen* current = framework().currentScreen();
    return current ? current->gameObject().name() : "";
  }
  std::string TextAt(const std::string& path) {
    return Find("Canvas/" + path)->GetComponent<Text>()->text();
  }
  // A running total since the log was last cleared. Tests that ask several times therefore expect
  // rising numbers, not one per step.
  int Interstitials() const { return log_.Count(kInterstitialAsked); }
};

TEST_F(GameHooksTest, TheModeButtonsSetUpTheirMatch) {
  struct Case {
    const char* what;
    void (DefaultMainMenuScreen::*button)();
    int mode;
    int reward;
    const char* shown;
  };
  const Case cases[] = {
      {"versus", &DefaultMainMenuScreen::GoToVersusModeScreen, CareerRun::kVersus, 200, "Versus"},
      {"training", &DefaultMainMenuScreen::GoToTrainingModeScreen, CareerRun::kTraining, 0,
       "Characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mode, timer and rounds start at values the buttons must replace (60 seconds and 3 rounds),
    // so a button that leaves them alone fails, as would values merely left by the case before.
    config().mode = FightingMode::Story;
    config().roundTimer = 99;
    config().totalRounds = 5;
    framework().ShowScreen(&screen<DefaultMainMenuScreen>("MainMenu"), false);
    (screen<DefaultMainMenuScreen>("MainMenu").*c.button)();
    RunFor(1);  // past the fades
    EXPECT_EQ(CareerRun::Mode(), c.mode);
    EXPECT_EQ(LevelManager::LevelReward, c.reward);
    EXPECT_FLOAT_EQ(config().roundTimer, 60);
    EXPECT_EQ(config().totalRounds, 3);
    EXPECT_EQ(Shown(), c.shown);
  }
  EXPECT_EQ(log_.Count("haksjdhksa"), 1);
}

TEST_F(GameHooksTest, TheCareerIsTheFrameworksStoryModeAgainstTheComputer) {
  // Set to the opposite of what is expected, so that the true below can come only from the button.
  config().player2IsCpu = false;
  screen<DefaultMainMenuScreen>("MainMenu").GoToStoryModeScreen();
  RunFor(1);
  EXPECT_EQ(CareerRun::Mode(), CareerRun::kCareer);
  EXPECT_TRUE(config().player2IsCpu);
  EXPECT_EQ(config().mode, FightingMode::Story);
  // There the level map sets the level up (LevelMapTest).
  EXPECT_EQ(Shown(), "Stages");
}

// The draw is repeated because a single number in range says little about the next. The roster has
// two fighters, so 0 and 1 are the valid results, and the -1 set before each press lies outside
// them.
TEST_F(GameHooksTest, TheComputerMatchDrawsAnOpponentFromTheRoster) {
  for (int run = 0; run < 20; ++run) {
    CareerRun::Get().SetOpponent(-1);
    framework().ShowScreen(&screen<DefaultVersusModeScreen>("Versus"), false);
    screen<DefaultVersusModeScreen>("Versus").PlayerVsCpu();
    ASSERT_GE(LevelManager::Cid, 0);
    ASSERT_LT(LevelManager::Cid, 2);
  }
  EXPECT_EQ(LevelManager::LevelReward, 200);
  // One line for each of the twenty presses.
  EXPECT_EQ(log_.Count("haksjdhksa"), 20);
}

TEST_F(GameHooksTest, TheCharacterSelectionPresetsTheOpponentFromTheBattleState) {
  struct Case {
    int cid;
    int cursor;
    const char* opponent;
    bool complains;
  };
  // Opponent 7 is not among the two fighters: the cursor falls back to 0, which is Kaede, and the
  // log says so. Opponent 0 gives the same choice without the complaint, which tells a real 0 from
  // the fallback.
  const Case cases[] = {{1, 1, "Brann", false}, {0, 0, "Kaede", false}, {7, 0, "Kaede", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cid);
    log_.Clear();
    CareerRun::Get().SetOpponent(c.cid);
    // A choice left from an earlier match, which showing the selection has to clear.
    config().player1Choice = "Brann";
    // Going through the menu makes the selection be shown anew in each case, since the preset is
    // read on showing.
    framework().ShowScreen(&screen<DefaultMainMenuScreen>("MainMenu"), false);
    framework().ShowScreen(&screen<DefaultCharacterSelectionScreen>("Characters"), false);
    const auto& selection = screen<DefaultCharacterSelectionScreen>("Characters");
    EXPECT_EQ(selection.cursor(0), 0);
    EXPECT_EQ(selection.cursor(1), c.cursor);
    EXPECT_EQ(config().player1Choice, "");
    EXPECT_EQ(config().player2Choice, c.opponent);
    EXPECT_EQ(log_.Contains("is not on the roster"), c.complains);
    EXPECT_TRUE(log_.Contains(std::to_string(c.cursor)));
  }
}

TEST_F(GameHooksTest, GoingOnFromTheCharacterSelectionFollowsTheMode) {
  struct Case {
    FightingMode mode;
    double seconds;
    const char* shown;
    int interstitials;
  };
  // Career: straight to the opening words. Otherwise 0.8 s, an interstitial, the stage selection.
  const Case cases[] = {{FightingMode::Story, 0.02, "Story", 0},
                        {FightingMode::Versus, 0.7, "Characters", 0},
                        {FightingMode::Versus, 0.9, "Stages", 1},
                        {FightingMode::Training, 0.9, "Stages", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " after " + std::to_string(c.seconds));
    log_.Clear();
    config().mode = c.mode;
    framework().ShowScreen(&screen<DefaultCharacterSelectionScreen>("Characters"), false);
    auto& selection = screen<DefaultCharacterSelectionScreen>("Characters");
    selection.Confirm(0);
    selection.Confirm(0);
    // 0.7 and 0.9 seconds lie on either side of the 0.8 second wait. The third case also expects a
    // single interstitial although the second stopped partway through its wait, so showing the
    // selection again must not let the old wait add its own.
    RunFor(c.seconds);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Interstitials(), c.interstitials);
    EXPECT_EQ(config().player1Choice, "Kaede");
  }
}

// The reward flag becomes true when the first side has more than half the rounds and false when
// the second has. With 3 rounds, 2 wins decide; with 5, 2 wins are still short of 2.5 and 3
// decide. At 1-1 of 3 nothing is decided, and the two such cases show that the flag keeps
// whichever value it had.
TEST_F(GameHooksTest, AMatchIsDecidedOnceASideHasWonMoreThanHalfTheRounds) {
  struct Case {
    int totalRounds;
    int won1, won2;
    bool before, after;
  };
  const Case cases[] = {
      {3, 2, 0, false, true},  {3, 1, 2, true, false},  {3, 1, 1, true, true},
      {3, 1, 1, false, false}, {5, 2, 1, false, false}, {5, 3, 1, false, true},
      {1, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalRounds) + ": " + std::to_string(c.won1) + "-" +
                 std::to_string(c.won2));
    fighting::BattleState state{};
    state.setup.totalRounds = c.totalRounds;
    // The casts are needed because braces do not allow an int variable to be narrowed to int16_t.
    state.roundsWon = {static_cast<int16_t>(c.won1), static_cast<int16_t>(c.won2)};
    DefaultVersusModeAfterBattleScreen::giveReward = c.before;
    framework().OnRoundEnd(state);
    EXPECT_EQ(DefaultVersusModeAfterBattleScreen::giveReward, c.after);
  }
}

TEST_F(GameHooksTest, ABattleStartForgetsTheLastPayoutAndClosesTheBanner) {
  DefaultVersusModeAfterBattleScreen::giveReward = true;
  // The flag must be cleared here, since an undecided round leaves it as it is and a win from the
  // last match would otherwise carry over.
  framework().StartBattle();
  EXPECT_FALSE(DefaultVersusModeAfterBattleScreen::giveReward);
  EXPECT_TRUE(log_.Contains("closing the banner skipped"));
  EXPECT_EQ(Shown(), "Battle");
}

// The payout is measured as a difference, so coins already in the wallet do not matter. A win adds
// 500; a loss adds nothing and leaves the scene's "0" in the reward text.
TEST_F(GameHooksTest, TheVersusResultPaysAWonMatchOnly) {
  struct Case {
    bool giveReward;
    int paid;
    const char* title;
    const char* reward;
  };
  const Case cases[] = {{true, 500, "VICTORY", "500"}, {false, 0, "BEST OF LUCK", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(LoadSceneText(test::kGameHooksScene));
    Frames(1);
    const int before = CurrencyManager::instance->GetCoins();
    // Flushes what loading may have left unsaved, so that the check for pending writes below
    // speaks of the payout alone.
    store_->Save();
    DefaultVersusModeAfterBattleScreen::giveReward = c.giveReward;
    framework().ShowScreen(&screen<DefaultVersusModeAfterBattleScreen>("Result"), false);
    EXPECT_EQ(CurrencyManager::instance->GetCoins() - before, c.paid);
    // A win already reads VICTORY: its coins must survive the game being killed right now.
    EXPECT_FALSE(store_->hasPendingWrites()) << "the payout waits in memory";
    EXPECT_EQ(TextAt("Result/Title"), c.title);
    EXPECT_EQ(TextAt("Result/Reward"), c.reward);
  }
}

// The screen is kept between matches: a loss after a win shows the scene's reward text again,
// not the win's.
TEST_F(GameHooksTest, TheVersusResultShowsEachMatchAsItsOwn) {
  auto& result = screen<DefaultVersusModeAfterBattleScreen>("Result");
  DefaultVersusModeAfterBattleScreen::giveReward = true;
  framework().ShowScreen(&result, false);
  ASSERT_EQ(TextAt("Result/Reward"), "500");
  // Another screen has to come between, so that the same result screen is shown a second time and
  // sets its texts again.
  framework().ShowScreen(&screen<BattleInterface>("Battle"), false);
  DefaultVersusModeAfterBattleScreen::giveReward = false;
  framework().ShowScreen(&result, false);
  EXPECT_EQ(TextAt("Result/Title"), "BEST OF LUCK");
  EXPECT_EQ(TextAt("Result/Reward"), "0");
}

// Story splits by outcome, while versus goes to the result screen either way and leaves it to the
// reward flag to tell a win from a loss.
TEST_F(GameHooksTest, TheEndOfABattleGoesWhereTheModeSays) {
  struct Case {
    FightingMode mode;
    bool won;
    const char* shown;
  };
  const Case cases[] = {{FightingMode::Story, true, "Congratulations"},
                        {FightingMode::Story, false, "GameOver"},
                        {FightingMode::Versus, true, "Result"},
                        {FightingMode::Versus, false, "Result"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.won ? " won" : " lost"));
    config().mode = c.mode;
    framework().ShowScreen(&screen<BattleInterface>("Battle"), false);
    // The first value is the winning side, 0 for the player, and the pair holds the rounds won by
    // each side: 2-0 for a win, 0-2 for a loss.
    framework().EndBattle(MatchResult{c.won ? 0 : 1, {c.won ? 2 : 0, c.won ? 0 : 2}, 30});
    RunFor(1);  // past the fade
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(GameHooksTest, APauseShowsAnInterstitialOnlyFromARunningBattle) {
  framework().ShowScreen(&screen<BattleInterface>("Battle"), false);
  framework().Pause();
  EXPECT_EQ(Shown(), "Pause");
  EXPECT_EQ(Interstitials(), 1);
  // Asking again while paused: the game is not going into pause.
  framework().Pause();
  EXPECT_EQ(Interstitials(), 1);
  screen<DefaultPauseScreen>("Pause").Resume();
  EXPECT_EQ(Shown(), "Battle");
  EXPECT_TRUE(log_.Contains("closing the banner skipped"));
  framework().Pause();
  EXPECT_EQ(Interstitials(), 2);
  screen<DefaultPauseScreen>("Pause").Resume();
  // Game time stopped by something else: no interstitial, though the framework still pauses.
  Time::SetTimeScale(0);
  framework().Pause();
  EXPECT_EQ(Interstitials(), 2);
  EXPECT_EQ(Shown(), "Pause");
}

// The window losing the focus pauses the battle, but the player did not ask: no ad.
TEST_F(GameHooksTest, APauseThePlayerDidNotAskForShowsNoInterstitial) {
  framework().ShowScreen(&screen<BattleInterface>("Battle"), false);
  framework().AutoPause();
  EXPECT_EQ(Shown(), "Pause");
  EXPECT_TRUE(framework().isPaused());
  EXPECT_EQ(Interstitials(), 0);
}

// One interstitial comes from the pause and the second from leaving it. The pause flag and the
// time scale are checked before any time is run, so both must be restored at once and not when the
// menu appears.
TEST_F(GameHooksTest, LeavingThePauseForTheMenuShowsAnInterstitialAndUnpauses) {
  framework().ShowScreen(&screen<BattleInterface>("Battle"), false);
  framework().Pause();
  screen<DefaultPauseScreen>("Pause").BackToMenu();
  EXPECT_EQ(Interstitials(), 2);
  EXPECT_FALSE(framework().isPaused());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  RunFor(1);
  EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(GameHooksTest, TheCareerGameOverOffersHomeAndARestartOfTheSameMatch) {
  // The reverse of the fighters the scene's config starts with, so a restart that fell back to
  // those would be noticed.
  config().player1Choice = "Brann";
  config().player2Choice = "Kaede";
  framework().ShowScreen(&screen<DefaultGameOverScreen>("GameOver"), false);
  // Showing the screen asks for the first interstitial and the restart asks for the second.
  EXPECT_EQ(Interstitials(), 1);
  screen<DefaultGameOverScreen>("GameOver").Restart();
  EXPECT_EQ(Interstitials(), 2);
  // Long enough for the change of screen, yet shorter than the loading screen's duration of 1
  // second, so it is still the one shown.
  RunFor(0.5);
  EXPECT_EQ(Shown(), "Loading");
  EXPECT_EQ(config().player1Choice, "Brann");
  EXPECT_EQ(config().player2Choice, "Kaede");
  framework().ShowScreen(&screen<DefaultGameOverScreen>("GameOver"), false);
  screen<DefaultGameOverScreen>("GameOver").Home();
  RunFor(1);
  EXPECT_EQ(Shown(), "MainMenu");
}

}  // namespace
}  // namespace rb
