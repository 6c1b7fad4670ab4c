#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include "fighting/BattleInterface.h"
#include "fighting/CharacterSelectionScreen.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/MainMenuScreen.h"
#include "fighting/MenuScreen.h"

#include "tests/fighting/FightingFixture.h"
#include "tests/fighting/FightingScene.h"

namespace rb {
namespace {

// Every screen's root under the canvas, to check that exactly one shows.
const std::vector<std::string> kScreens = {
    "Canvas/MainMenu", "Canvas/Versus",   "Canvas/Options",         "Canvas/Characters",
    "Canvas/Stages",   "Canvas/Story",    "Canvas/Loading",         "Canvas/Battle",
    "Canvas/Pause",    "Canvas/GameOver", "Canvas/Congratulations", "Canvas/Result"};

class FightingFrameworkTest : public test::FightingFixture {
 protected:
  // Current() is dereferenced unchecked by the two accessors below, so the scene has to be loaded
  // before a test uses them. The extra frame lets the first screen come up.
  void SetUp() override {
    FightingFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(test::kFightingScene));
    Frames(1);
  }
  FightingFramework& framework() { return *FightingFramework::Current(); }
  FightingConfig& config() { return *FightingConfig::Current(); }
  /// The one screen shown, or what is wrong.
  std::string Shown() {
    std::string shown;
    for (const std::string& path : kScreens) {
      // Joins all active screens, so two at once read like "Versus + Battle" and fail the
      // comparison. The 7 cuts off "Canvas/".
      if (Active(path)) shown += (shown.empty() ? "" : " + ") + path.substr(7);
    }
    return shown.empty() ? "nothing" : shown;
  }
  /// Runs past the fade between two screens.
  void PastFade() { RunFor(0.3); }
  std::string TextAt(const std::string& path) { return Find(path)->GetComponent<Text>()->text(); }
  void ToCharacterSelectionAgainstTheCpu() {
    framework().StartVersusMode();
    PastFade();
    framework().StartPlayerVsCpu();
    PastFade();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(Shown(), "Characters");
  }
  /// Training: both fighters chosen, past the loading screen into the battle.
  void IntoATrainingBattle() {
    framework().StartTrainingMode();
    PastFade();
    // The first press chooses player 1's fighter, the second the opponent's. Then come the 0.8 s
    // delay after the choice, a fade, the loading screen's second and another fade; training has
    // no stage selection in between.
    TapButton("Submit");
    TapButton("Submit");
    RunFor(0.8);
    PastFade();
    RunFor(1.0);
    PastFade();
  }
};

TEST_F(FightingFrameworkTest, StartsOnTheMainMenuWithTheFirstScreenAlone) {
  EXPECT_EQ(Shown(), "MainMenu");
  EXPECT_EQ(framework().currentScreen(), Find("Canvas/MainMenu")->GetComponent<FightingScreen>());
}

TEST_F(FightingFrameworkTest, AFadeDarkensTheOldScreenSwitchesAtFullAndClearsOverTheNew) {
  Image* fade = Find("Canvas/Fade")->GetComponent<Image>();
  framework().StartVersusMode();
  // A frame is 0.02 s, so the fade out takes five of them. After three the old screen is still up
  // and partly dark; after the four below, 0.14 s in all, the switch is over and the new screen is
  // clearing.
  Frames(3);  // 0.06 s of a 0.1 s fade out
  EXPECT_TRUE(framework().isFading());
  EXPECT_EQ(Shown(), "MainMenu");
  EXPECT_GT(fade->color.a, 0.3f);
  EXPECT_LT(fade->color.a, 1.0f);
  Frames(4);  // past the switch, on the way back in
  EXPECT_EQ(Shown(), "Versus");
  EXPECT_LT(fade->color.a, 1.0f);
  PastFade();
  EXPECT_FALSE(framework().isFading());
  EXPECT_EQ(fade->color.a, 0.0f);
  // The overlay is switched off as well as made clear once the fade has ended.
  EXPECT_FALSE(Find("Canvas/Fade")->activeSelf());
}

TEST_F(FightingFrameworkTest, AScreenAskedForDuringAFadeFollowsIt) {
  framework().StartVersusMode();
  Frames(1);
  framework().StartVersusMode();  // the screen under way again: nothing more
  PastFade();
  EXPECT_EQ(Shown(), "Versus");
  EXPECT_FALSE(framework().isFading()) << "no second fade to the same screen";

  framework().GoToMainMenu(true);
  Frames(7);  // past the switch: the main menu fades in
  ASSERT_EQ(Shown(), "MainMenu");
  ASSERT_TRUE(framework().isFading());
  // This request has to wait for the fade in progress, which is why two waits follow: one for the
  // rest of that fade, one for the fade to Versus.
  framework().StartVersusMode();  // a choice made on the screen fading in
  EXPECT_EQ(Shown(), "MainMenu") << "the fade under way finishes first";
  PastFade();
  PastFade();
  EXPECT_EQ(Shown(), "Versus");
  EXPECT_FALSE(framework().isFading());
}

// A screen takes no presses while it fades out or in: the button that started the fade is not
// pressed again, and neither the screen fading in nor its buttons act on a press made then.
TEST_F(FightingFrameworkTest, NoPressActsWhileTheScreensFade) {
  int versusPresses = 0;
  Button& versus = *Find("Canvas/MainMenu/Versus")->GetComponent<Button>();
  versus.onClick.AddListener([&] { ++versusPresses; });
  ui_->Select(&versus);
  TapButton("Submit");
  ASSERT_EQ(versusPresses, 1);
  ASSERT_TRUE(framework().isFading());
  while (Shown() != "Versus") TapButton("Submit");  // on the menu fading out
  EXPECT_EQ(versusPresses, 1);
  TapButton("Submit");  // would press the versus screen's Cpu button
  TapButton("Cancel");  // would take the versus screen back to the menu
  EXPECT_TRUE(framework().isFading()) << "the presses came while the screen faded in";
  PastFade();
  Frames(2);
  EXPECT_EQ(Shown(), "Versus");
  EXPECT_FALSE(framework().isFading());
  EXPECT_EQ(versusPresses, 1);
}

TEST_F(FightingFrameworkTest, VersusAgainstTheCpuRunsFromTheRosterToTheResult) {
  ToCharacterSelectionAgainstTheCpu();
  EXPECT_EQ(TextAt("Canvas/Characters/Tile1/Name"), "Ayla");
  EXPECT_EQ(TextAt("Canvas/Characters/Tile3/Name"), "Chen");
  EXPECT_FALSE(Find("Canvas/Characters/Tile4")->activeSelf()) << "a tile beyond the roster";
  EXPECT_EQ(TextAt("Canvas/Characters/Prompt"), "Player 1: choose your fighter");

  TapKey("right");  // player 1: Ayla -> Bruno
  TapKey("right");  // -> Chen
  TapButton("Submit");
  EXPECT_EQ(TextAt("Canvas/Characters/Prompt"), "Choose your opponent");
  TapKey("left");  // the opponent's cursor: Bruno -> Ayla
  TapButton("Submit");
  EXPECT_EQ(TextAt("Canvas/Characters/Prompt"), "Get ready!");
  EXPECT_EQ(config().player1Choice, "Chen");
  EXPECT_EQ(config().player2Choice, "Ayla");

  RunFor(0.7);
  EXPECT_EQ(Shown(), "Characters") << "the stage selection follows 0.8 s after the choice";
  RunFor(0.1);
  PastFade();
  ASSERT_EQ(Shown(), "Stages");
  EXPECT_EQ(TextAt("Canvas/Stages/StageName"), "< Dojo >   1/2");
  TapKey("right");
  EXPECT_EQ(TextAt("Canvas/Stages/StageName"), "< Harbour >   2/2");
  TapButton("Submit");
  PastFade();
  ASSERT_EQ(Shown(), "Loading");
  EXPECT_EQ(config().selectedStage, 1);
  EXPECT_EQ(TextAt("Canvas/Loading/Name1"), "Chen");
  EXPECT_EQ(TextAt("Canvas/Loading/Name2"), "Ayla");

  RunFor(1.0);
  PastFade();
  ASSERT_EQ(Shown(), "Battle");
  const BattleView& view = Find("Canvas/Battle")->GetComponent<BattleInterface>()->view();
  EXPECT_EQ(view.fighters[0].name, "Chen");
  EXPECT_EQ(view.fighters[1].life, 1200);
  EXPECT_EQ(view.fighters[1].maxLife, 1200);
  EXPECT_EQ(TextAt("Canvas/Battle/Timer"), "60");
  EXPECT_EQ(TextAt("Canvas/Battle/Announcement"), "Round 1");
  EXPECT_EQ(TextAt("Canvas/Battle/Name2"), "Ayla");

  framework().EndBattle(MatchResult{1, {1, 2}, 0});
  PastFade();
  EXPECT_EQ(Shown(), "Result");
  EXPECT_FALSE(framework().lastResult().player1Won());
  EXPECT_EQ(framework().lastResult().roundsWon[1], 2);
  EXPECT_EQ(TextAt("Canvas/Result/ResultText"), "Ayla wins 1 - 2");
}

TEST_F(FightingFrameworkTest, TheVersusResultNamesTheWinnerOrADraw) {
  struct Case {
    int winner;
    int rounds1, rounds2;
    const char* text;
  };
  config().mode = FightingMode::Versus;
  config().player1Choice = "Ayla";
  config().player2Choice = "Bruno";
  for (const Case& c : {Case{0, 2, 1, "Ayla wins 2 - 1"}, Case{1, 0, 2, "Bruno wins 0 - 2"},
                        Case{-1, 1, 1, "Draw 1 - 1"}}) {
    framework().GoToMainMenu(false);
    framework().EndBattle(MatchResult{c.winner, {c.rounds1, c.rounds2}, 0});
    PastFade();
    EXPECT_EQ(TextAt("Canvas/Result/ResultText"), c.text);
  }
}

TEST_F(FightingFrameworkTest, TwoPlayersChooseWithTheControlsTheyFightWith) {
  struct Case {
    const char* name;
    const char* p1Step;
    const char* p1Confirm;
    const char* p2Step;
    const char* p2Confirm;
  };
  for (const Case& c : {Case{"keys", "d", "j", "right", "keypad 1"},
                        Case{"pad 2 for player 2", "d", "j", "pad2 right", "pad2 a"},
                        Case{"a pad each", "pad right", "pad a", "pad2 right", "pad2 a"}}) {
    framework().GoToMainMenu(false);
    PastFade();
    framework().StartVersusMode();
    PastFade();
    framework().StartPlayerVsPlayer();
    PastFade();
    auto* screen = Find("Canvas/Characters")->GetComponent<CharacterSelectionScreen>();
    EXPECT_EQ(TextAt("Canvas/Characters/Prompt"),
              "Choose your fighters (P1: A/D + J or pad 1, P2: Left/Right + Keypad 1 or pad 2)")
        << c.name;
    TapKey(c.p2Step);  // player 2: Bruno -> Chen; player 1's cursor stays
    EXPECT_EQ(screen->cursor(0), 0) << c.name;
    TapKey(c.p2Confirm);
    EXPECT_TRUE(screen->chosen(1)) << c.name;
    EXPECT_FALSE(screen->chosen(0)) << c.name;
    TapKey(c.p1Step);  // player 1's own cursor: Ayla -> Bruno
    TapKey(c.p1Confirm);
    EXPECT_EQ(config().player1Choice, "Bruno") << c.name;
    EXPECT_EQ(config().player2Choice, "Chen") << c.name;
  }
}

TEST_F(FightingFrameworkTest, CancelTakesBackTheLastChoiceThenLeavesTheRoster) {
  ToCharacterSelectionAgainstTheCpu();
  auto* screen = Find("Canvas/Characters")->GetComponent<CharacterSelectionScreen>();
  TapButton("Submit");
  ASSERT_TRUE(screen->chosen(0));
  // The first Cancel only undoes the choice and stays on the screen; with nothing left to undo,
  // the second goes back.
  TapButton("Cancel");
  EXPECT_FALSE(screen->chosen(0));
  EXPECT_EQ(Shown(), "Characters");
  TapButton("Cancel");
  PastFade();
  EXPECT_EQ(Shown(), "Versus");
}

// A click on a tile moves the cursor player 1 drives: their own, then the computer's once their
// fighter is chosen; a chosen cursor stays, and a position off the roster moves nothing.
TEST_F(FightingFrameworkTest, AClickOnATileMovesTheCursorPlayerOneDrives) {
  ToCharacterSelectionAgainstTheCpu();
  auto* screen = Find("Canvas/Characters")->GetComponent<CharacterSelectionScreen>();
  screen->PointTile(2);
  EXPECT_EQ(screen->cursor(0), 2);
  EXPECT_EQ(TextAt("Canvas/Characters/Player1Name"), "Player 1: Chen");
  screen->PointTile(7);
  screen->PointTile(-1);
  EXPECT_EQ(screen->cursor(0), 2);
  TapButton("Submit");
  ASSERT_TRUE(screen->chosen(0));
  screen->PointTile(0);
  EXPECT_EQ(screen->cursor(0), 2);
  EXPECT_EQ(screen->cursor(1), 0);
}

// A screen hidden for something outside the framework hides through its own hook (which gives
// the keys back to the UI after two players chose), none is current, and showing it again can put
// player 1's cursor back where it was.
TEST_F(FightingFrameworkTest, HidingTheScreenRunsItsHideHookAndItCanResumeWhereItWas) {
  framework().StartVersusMode();
  PastFade();
  framework().StartPlayerVsPlayer();
  PastFade();
  auto* screen = Find("Canvas/Characters")->GetComponent<CharacterSelectionScreen>();
  ASSERT_FALSE(ui_->navigation());
  TapKey("d");
  ASSERT_EQ(screen->cursor(0), 1);
  framework().HideScreen();
  EXPECT_TRUE(ui_->navigation());
  EXPECT_EQ(framework().currentScreen(), nullptr);
  EXPECT_EQ(Shown(), "nothing");
  screen->ResumeAt(1);
  framework().ShowScreen(screen, true);
  PastFade();
  EXPECT_EQ(Shown(), "Characters");
  EXPECT_FALSE(ui_->navigation());
  EXPECT_TRUE(screen->resumed());
  EXPECT_EQ(screen->cursor(0), 1);
  EXPECT_EQ(TextAt("Canvas/Characters/Player1Name"), "Player 1: Bruno");
  // Only that once: the next showing starts afresh.
  framework().ShowScreen(Find("Canvas/MainMenu")->GetComponent<FightingScreen>(), false);
  framework().ShowScreen(screen, false);
  EXPECT_FALSE(screen->resumed());
  EXPECT_EQ(screen->cursor(0), 0);
}

TEST_F(FightingFrameworkTest, TrainingOffersItsOwnListAndSkipsTheStageSelection) {
  framework().StartTrainingMode();
  PastFade();
  ASSERT_EQ(Shown(), "Characters");
  EXPECT_TRUE(framework().inTraining());
  // The training list has its own order, Chen before Ayla, and only two names, so the third tile
  // is hidden.
  EXPECT_EQ(TextAt("Canvas/Characters/Tile1/Name"), "Chen");
  EXPECT_EQ(TextAt("Canvas/Characters/Tile2/Name"), "Ayla");
  EXPECT_FALSE(Find("Canvas/Characters/Tile3")->activeSelf());
  TapButton("Submit");
  TapButton("Submit");
  RunFor(0.8);
  PastFade();
  // Loading follows the characters directly, where the versus flow would show the stages.
  EXPECT_EQ(Shown(), "Loading");
}

// Story mode fights the configured pair; its after-battle step depends on the result.
TEST_F(FightingFrameworkTest, StoryModeEndsOnCongratulationsOrGameOver) {
  struct Case {
    bool won;
    const char* screen;
  };
  for (const Case& c : {Case{true, "Congratulations"}, Case{false, "GameOver"}}) {
    SCOPED_TRACE(c.screen);
    framework().GoToMainMenu(false);
    framework().StartStoryMode();
    PastFade();
    ASSERT_EQ(Shown(), "Story");
    EXPECT_TRUE(config().player2IsCpu);
    EXPECT_EQ(config().player1Choice, "Ayla");
    EXPECT_EQ(config().player2Choice, "Bruno");
    RunFor(1.0);  // the opening's duration
    PastFade();
    ASSERT_EQ(Shown(), "Stages");
    TapButton("Submit");
    PastFade();
    RunFor(1.0);
    PastFade();
    ASSERT_EQ(Shown(), "Battle");
    framework().EndBattle(MatchResult{c.won ? 0 : 1, {c.won ? 2 : 0, c.won ? 0 : 2}, 30});
    PastFade();
    EXPECT_EQ(Shown(), c.screen);
  }
}

// Escape pauses (not Cancel: a gamepad's B is Cancel and a kick in the fight); Cancel resumes.
TEST_F(FightingFrameworkTest, EscapePausesStopsGameTimeAndCancelResumes) {
  IntoATrainingBattle();
  ASSERT_EQ(Shown(), "Battle");
  TapButton("Cancel");
  EXPECT_EQ(Shown(), "Battle");
  TapKey("escape");
  EXPECT_EQ(Shown(), "Pause");
  EXPECT_TRUE(framework().isPaused());
  // The scale is 0 while paused and must be back at 1 after resuming, or the battle would stay
  // frozen.
  EXPECT_EQ(engine_->time().timeScale, 0.0f);
  EXPECT_EQ(ui_->selected(), Find("Canvas/Pause/Resume")->GetComponent<Button>());
  TapButton("Cancel");
  EXPECT_EQ(Shown(), "Battle");
  EXPECT_FALSE(framework().isPaused());
  EXPECT_EQ(engine_->time().timeScale, 1.0f);
}

TEST_F(FightingFrameworkTest, SettingsFromThePauseGoBackToThePauseWithTimeStillStopped) {
  IntoATrainingBattle();
  ASSERT_EQ(Shown(), "Battle");
  TapKey("escape");
  ASSERT_EQ(Shown(), "Pause");
  // Opens at once, without a fade, like the pause itself.
  Find("Canvas/Pause")->GetComponent<PauseScreen>()->OpenSettings();
  EXPECT_EQ(Shown(), "Options");
  EXPECT_TRUE(framework().isPaused());
  EXPECT_EQ(engine_->time().timeScale, 0.0f);
  // No fixed steps run while paused: the settings still answer Cancel, once.
  TapButton("Cancel");
  EXPECT_EQ(Shown(), "Pause");
  EXPECT_TRUE(framework().isPaused());
  // The Cancel before this one must have closed only the options. Had it counted twice, the pause
  // would have gone with it and this press would find the battle.
  TapButton("Cancel");
  EXPECT_EQ(Shown(), "Battle");
  EXPECT_FALSE(framework().isPaused());
  // Opened from the main menu afterwards, Back goes to the main menu again.
  framework().GoToMainMenu(false);
  // The earlier visit came from the pause. This one shows that the way back is not remembered from
  // then.
  framework().GoToOptions();
  PastFade();
  ASSERT_EQ(Shown(), "Options");
  TapButton("Cancel");
  PastFade();
  EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(FightingFrameworkTest, TheVersusScreenSetsTheCpuDifficulty) {
  framework().StartVersusMode();
  PastFade();
  auto* versus = Find("Canvas/Versus")->GetComponent<VersusModeScreen>();
  struct Case {
    int asked;
    CpuDifficulty set;
  };
  // Numbers outside the four levels go to the nearest one: 7 gives Expert and -1 gives Easy.
  const Case cases[] = {{0, CpuDifficulty::Easy},   {1, CpuDifficulty::Normal},
                        {2, CpuDifficulty::Hard},   {3, CpuDifficulty::Expert},
                        {7, CpuDifficulty::Expert}, {-1, CpuDifficulty::Easy}};
  for (const Case& c : cases) {
    versus->SetCpuDifficulty(c.asked);
    EXPECT_EQ(config().cpuDifficulty, c.set) << c.asked;
  }
  // A press steps on, round from Expert to Easy.
  versus->SetCpuDifficulty(2);
  versus->NextCpuDifficulty();
  EXPECT_EQ(config().cpuDifficulty, CpuDifficulty::Expert);
  versus->NextCpuDifficulty();
  EXPECT_EQ(config().cpuDifficulty, CpuDifficulty::Easy);
}

TEST_F(FightingFrameworkTest, ADelayedActionDiesWithItsScreen) {
  ToCharacterSelectionAgainstTheCpu();
  TapButton("Submit");
  TapButton("Submit");  // both chosen: the stage selection is due in 0.8 s
  framework().GoToMainMenu(false);
  // Well past the 0.8 s, so a delayed action that had survived would have brought up the stage
  // selection by now.
  RunFor(2.0);
  EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(FightingFrameworkTest, TheSelectedOptionWearsTheFocusFrame) {
  auto* menu = Find("Canvas/MainMenu")->GetComponent<MainMenuScreen>();
  menu->HighlightOption(true);
  Frames(1);
  // Reads the outline colour, which shows the focus: the menu's focus colour on the selected
  // option, fully transparent on the others checked here.
  auto outline = [&](const char* path) { return Find(path)->GetComponent<Outline>()->effectColor; };
  EXPECT_EQ(outline("Canvas/MainMenu/Versus"), menu->focusColor);
  EXPECT_EQ(outline("Canvas/MainMenu/Training").a, 0.0f);
  TapKey("down");
  EXPECT_EQ(ui_->selected(), Find("Canvas/MainMenu/Training")->GetComponent<Button>());
  EXPECT_EQ(outline("Canvas/MainMenu/Training"), menu->focusColor);
  EXPECT_EQ(outline("Canvas/MainMenu/Versus").a, 0.0f);
}

TEST_F(FightingFrameworkTest, QuitAsksFirstAndOnlyTheQuestionCanBeAnswered) {
  auto* menu = Find("Canvas/MainMenu")->GetComponent<MainMenuScreen>();
  // The game's menu runs the default navigation, whose Cancel step this is.
  menu->OnCancel();
  Frames(1);
  ASSERT_TRUE(menu->isAskingToQuit());
  // "No" has the focus, so a hasty confirm keeps the game running. The options behind the question
  // cannot be pressed until it has been answered.
  EXPECT_EQ(ui_->selected(), Find("Canvas/MainMenu/QuitQuestion/No")->GetComponent<Button>());
  EXPECT_FALSE(Find("Canvas/MainMenu/Versus")->GetComponent<Button>()->interactable);
  TapButton("Submit");  // "No"
  EXPECT_FALSE(menu->isAskingToQuit());
  EXPECT_TRUE(Find("Canvas/MainMenu/Versus")->GetComponent<Button>()->interactable);
  EXPECT_FALSE(engine_->quitRequested());

  menu->Quit();
  menu->OnCancel();  // Cancel takes the question back too
  EXPECT_FALSE(menu->isAskingToQuit());
  menu->Quit();
  // Pressed directly, since the focus is on "No". Only this answer may ask the engine to quit.
  Find("Canvas/MainMenu/QuitQuestion/Yes")->GetComponent<Button>()->Press();
  EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(FightingFrameworkTest, ScreensWithoutTheirTargetStayWhereTheyAre) {
  // Stands for a scene that leaves this reference empty. The request must then be dropped with a
  // log message, without a switch to nothing.
  framework().versusModeScreen = nullptr;
  framework().StartVersusMode();
  PastFade();
  EXPECT_EQ(Shown(), "MainMenu");
  EXPECT_TRUE(log_.Contains("a screen asked for is not set in the scene"));
}

// A result screen with a focus delay: a confirm press in its first moments (a punch still being
// mashed from the fight) chooses nothing; after the delay the first option has the focus.
class MenuFocusDelayTest : public test::FightingFixture {};

TEST_F(MenuFocusDelayTest, APressBeforeTheDelayChoosesNothing) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 20, "name": "Result", "parent": 10, "active": false, "components": [
      {"type": "MenuScreen", "options": [21], "focusDelay": 0.5}]},
    {"id": 21, "name": "Next", "parent": 20, "components": [{"type": "RectTransform"},
      {"type": "Button"}]}
  ]})"));
  int presses = 0;
  Find("Canvas/Result/Next")->GetComponent<Button>()->onClick.AddListener([&] { ++presses; });
  GameObject* result = Find("Canvas/Result");
  // This scene has no framework to show screens, so the test does both steps itself: first
  // activate the object, then call OnShow, from which the delay counts.
  result->SetActive(true);
  result->GetComponent<MenuScreen>()->OnShow();
  // The tap takes two frames, far less than the 0.5 s delay. With nothing selected yet the press
  // has no button to go to.
  TapButton("Submit");
  EXPECT_EQ(ui_->selected(), nullptr);
  EXPECT_EQ(presses, 0);
  RunFor(0.5);
  EXPECT_EQ(ui_->selected(), Find("Canvas/Result/Next")->GetComponent<Button>());
  // The same press counts once the option has the focus, so it was the delay and not the button
  // that stopped the first one.
  TapButton("Submit");
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace rb
