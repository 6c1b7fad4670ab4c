/*
 * Checks the career's level map and victory screen end to end: a written scene is loaded, the
 * store and the current run are set, a screen is opened through the framework, and objects, texts
 * and LevelManager's values are read back. PlayerPrefs holds the progress (furthest level, best
 * stars, experience), CareerRun the current choice, and the scene the starting look. Levels count
 * from 1 in the scene and in the store's keys, but from 0 in CareerRun and SelectedLevel. Map
 * tests set the store and the run before opening the map, because opening is when the map takes
 * them in.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animation.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/StageSelectionScreen.h"

#include "game/career/CareerRun.h"
#include "game/career/DefaultCongratulationsScreen.h"
#include "game/career/LevelManager.h"
#include "game/core/CurrencyManager.h"

#include "tests/game/career/GameHooksScene.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A level button at `id` (its number, lock and three stars on the next ids) in panel `parent`.
std::string LevelObjects(int id, int levelId, int parent, int opponent, int stage, int seconds) {
  // One call uses six ids in a row, so level 2 at 80 fills 80 to 85 and the next object must start
  // at 86 or later. The reward grows by 50 a level: level 1 gives 500, level 2 gives 550, level 7
  // gives 800. Doubled braces are fmt's escape for the JSON's own, and the text ends in a comma
  // because another object has to follow it.
  return fmt::format(
      R"(  {{"id": {0}, "name": "Level{1}", "parent": {2}, "scale": [0.9, 0.9, 1], "components": [
    {{"type": "RectTransform"}}, {{"type": "Button"}}, {{"type": "Level", "LeveLId": {1},
    "xLock": {5}, "CharacterId": {3}, "StageId": {4}, "levelTime": {7}, "levelReward": {8},
    "levelName": "L{1}", "story": "Story of level {1}.", "LevelText": {6}, "LevelTimeText": {6}, "Stars": [{9}, {10}, {11}]}}]}},
  {{"id": {5}, "name": "Lock", "parent": {0}, "active": false}},
  {{"id": {6}, "name": "Number", "parent": {0}, "components": [{{"type": "Text"}},
    {{"type": "Animation", "enabled": false}}]}},
  {{"id": {9}, "name": "Star1", "parent": {0}, "active": false}},
  {{"id": {10}, "name": "Star2", "parent": {0}, "active": false}},
  {{"id": {11}, "name": "Star3", "parent": {0}, "active": false}},
)",
      id, levelId, parent, opponent, stage, id + 1, id + 2, seconds, 500 + 50 * (levelId - 1),
      id + 3, id + 4, id + 5);
}

// The framework with two fighters (their models: test::kGameHooksFighters), a character selection,
// a stage selection holding the level map (two continents: continent 0's outline on in the scene,
// no highlight on continent 1; levels 1, 2 and 7 in continent 0's panel, 11 in continent 1's) and
// the victory screen.
std::string LevelMapScene() {
  // The ids are packed closely: the victory screen's 86 to 89 sit between the blocks of levels 2
  // and 7, and its stars start at 110, after level 11's 100 to 105. Level 7 names opponent 9 on
  // purpose, beyond the two fighters in the config. The victory screen comes last and closes the
  // array without a comma.
  return R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Config", "components": [{"type": "FightingConfig",
    "characters": [{"name": "Kaede", "model": "hooks_kaede"}, {"name": "Brann", "model": "hooks_brann"}],
    "stages": [{"name": "Harbour"}, {"name": "Dojo"}, {"name": "Rooftop"}],
    "player1Character": {"name": "Kaede"}, "player2Character": {"name": "Brann"}}]},
  {"id": 3, "name": "Framework", "components": [{"type": "DefaultFightingFramework",
    "mainMenuScreen": 20, "characterSelectionScreen": 40, "stageSelectionScreen": 50,
    "loadingScreen": 45, "storyModeOpeningScreen": 30, "congratulationsScreen": 86}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 20, "name": "Menu", "parent": 10, "components": [{"type": "MenuScreen"}]},
  {"id": 30, "name": "Story", "parent": 10, "active": false, "components": [
    {"type": "DefaultStoryModeOpeningScreen", "duration": 100, "levelTitle": 31,
     "storyText": 32}]},
  {"id": 31, "name": "Title", "parent": 30, "components": [{"type": "Text", "text": "CAREER"}]},
  {"id": 32, "name": "Text", "parent": 30, "components": [{"type": "Text", "text": "Scene"}]},
  {"id": 40, "name": "Characters", "parent": 10, "active": false, "components": [
    {"type": "DefaultCharacterSelectionScreen"}]},
  {"id": 45, "name": "Loading", "parent": 10, "active": false, "components": [
    {"type": "LoadingScreen", "duration": 100}]},
  {"id": 50, "name": "Stages", "parent": 10, "active": false, "components": [
    {"type": "customLevelSelection", "customSelection": 51, "oldSelection": 52},
    {"type": "StageSelectionScreen", "stageList": 52}]},
  {"id": 52, "name": "List", "parent": 50},
  {"id": 51, "name": "Map", "parent": 50, "active": false},
  {"id": 53, "name": "Continent0", "parent": 51, "components": [{"type": "RectTransform"},
    {"type": "Outline"}, {"type": "Animation", "enabled": false}, {"type": "Button"},
    {"type": "Continent", "id": 0, "_name": "Coast", "NameText": 55, "xLock": 54,
     "_levelsBox": 61}]},
  {"id": 54, "name": "Lock", "parent": 53, "active": false},
  {"id": 55, "name": "Name", "parent": 53, "components": [{"type": "Text"}]},
  {"id": 56, "name": "Continent1", "parent": 51, "components": [{"type": "RectTransform"},
    {"type": "Outline", "enabled": false}, {"type": "Animation", "enabled": false},
    {"type": "Button"}, {"type": "Continent", "id": 1, "_name": "Peaks", "xLock": 57,
     "_line": 58, "_levelsBox": 62}]},
  {"id": 57, "name": "Lock", "parent": 56, "active": false},
  {"id": 58, "name": "Path", "parent": 51, "active": false},
  {"id": 60, "name": "Levels", "parent": 51, "components": [{"type": "LevelManager",
    "_worlds": [61, 62]}]},
  {"id": 61, "name": "World0", "parent": 60, "active": false},
  {"id": 62, "name": "World1", "parent": 60, "active": false},
)" + LevelObjects(70, 1, 61, 1, 0, 60) +
         LevelObjects(80, 2, 61, 0, 1, 45) + LevelObjects(90, 7, 61, 9, 2, 125) +
         LevelObjects(100, 11, 62, 1, 1, 60) + R"(
  {"id": 86, "name": "Victory", "parent": 10, "active": false, "components": [
    {"type": "DefaultCongratulationsScreen", "rewardText": 87, "ExtraTotalPrizeText": 88,
     "xpText": 89, "Stars": [110, 111, 112]}]},
  {"id": 87, "name": "Reward", "parent": 86, "components": [{"type": "Text"}]},
  {"id": 88, "name": "Total", "parent": 86, "components": [{"type": "Text"}]},
  {"id": 89, "name": "Xp", "parent": 86, "components": [{"type": "Text"}]},
  {"id": 110, "name": "Star1", "parent": 86, "active": false},
  {"id": 111, "name": "Star2", "parent": 86, "active": false},
  {"id": 112, "name": "Star3", "parent": 86, "active": false}
]})";
}

class LevelMapTest : public test::GameFixture {
 protected:
  // The base set-up comes first and the fighter templates are written before the scene, whose
  // roster names them as models.
  void SetUp() override {
    GameFixture::SetUp();
    for (const auto& [name, text] : test::kGameHooksFighters) WriteTemplate(name, text);
    // The battle state lives for the run; each test is a fresh run, in the career.
    CareerRun::Get() = {};
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads a scene that
    // did not load.
    ASSERT_TRUE(LoadSceneText(LevelMapScene()));
    // The config is a component of the scene, so the mode can be set only after the load.
    config().mode = FightingMode::Story;
    Frames(1);
  }

  // The framework and the config come from the scene, so both accessors need it loaded.
  FightingFramework& framework() { return *FightingFramework::Current(); }
  FightingConfig& config() { return *FightingConfig::Current(); }
  // Paths start below Canvas. Inactive objects are found as well, which the tests need in order to
  // check a hidden lock or star.
  GameObject& At(const std::string& path) {
    GameObject* found = Find("Canvas/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // C may be a base type: the menu is a MenuScreen in the scene, yet it is fetched as a
  // FightingScreen. The component has to be on the object itself.
  template <class C>
  C& Get(const std::string& path) {
    return *At(path).GetComponent<C>();
  }
  // The name is that of the screen's object in the scene, such as "Stages" or "Characters", not
  // its type.
  std::string Shown() { return framework().currentScreen()->gameObject().name(); }
  // The map as a fresh opening shows it (the menu first, so the stage selection opens anew).
  void OpenMap() {
    framework().ShowScreen(&Get<FightingScreen>("Menu"), false);
    framework().ShowScreen(&Get<FightingScreen>("Stages"), false);
    Frames(1);
  }
  // The victory screen shown after a win with `remaining` seconds on the clock.
  DefaultCongratulationsScreen& ShowVictoryWith(float remaining) {
    // No frame runs after EndBattle, so the callers also check that coins, records and texts are
    // settled by the time it returns. The result counts as a career win because SetUp chose the
    // story mode.
    framework().EndBattle(MatchResult{0, {2, 0}, remaining});
    return Get<DefaultCongratulationsScreen>("Victory");
  }
  // The tests compare this with an earlier reading, so they do not depend on what the wallet
  // starts with.
  int Coins() { return CurrencyManager::instance->GetCoins(); }
};

// Both limits are exclusive: exactly 15 seconds still gives two stars and exactly 10 gives one. A
// win with an empty clock keeps one star, so no win goes without.
TEST(LevelMapRules, StarsFollowTheTimeLeft) {
  const struct {
    float remaining;
    int stars;
  } cases[] = {{15.0f, 2}, {15.01f, 3}, {10.0f, 1}, {10.01f, 2}, {0, 1}, {60, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultCongratulationsScreen::StarsFor(c.remaining), c.stars) << c.remaining;
  }
}

// Minutes are never turned into hours: 3600 seconds read "60 : 00". Both parts are padded to two
// digits, so 125 seconds, 2 * 60 + 5, read "02 : 05".
TEST(LevelMapRules, TheRoundTimeReadsMinutesAndSeconds) {
  const struct {
    int seconds;
    const char* label;
  } cases[] = {{45, "00 : 45"},  {60, "01 : 00"},   {125, "02 : 05"},
               {600, "10 : 00"}, {3600, "60 : 00"}, {0, "00 : 00"}};
  for (const auto& c : cases) EXPECT_EQ(Level::TimeLabel(c.seconds), c.label) << c.seconds;
}

// The argument is the index from 0, so 9 is the tenth level and still in the first tier. The
// expected values fit index / 10 with a ceiling of 3: 29 gives 2, and 99 gives 3 instead of 9.
TEST(LevelMapRules, TheComputerGetsHarderByContinent) {
  EXPECT_EQ(LevelManager::CpuTier(0), 0);
  EXPECT_EQ(LevelManager::CpuTier(9), 0);
  EXPECT_EQ(LevelManager::CpuTier(10), 1);
  EXPECT_EQ(LevelManager::CpuTier(29), 2);
  EXPECT_EQ(LevelManager::CpuTier(99), 3);
}

// The expected focus fits min(selected + 1, unlocked), brought into first..last. With 5 selected
// and 3 unlocked that is min(6, 3) = 3. With 10 selected and 11 unlocked it is 11, which becomes
// 10 while levels 1 to 10 are shown.
TEST_F(LevelMapTest, TheMapFocusesTheLevelToPlayNext) {
  struct Case {
    int selected, unlocked, first, last, focus;
  } cases[] = {
      {0, 1, 1, 10, 1},      // a fresh store: level 1
      {1, 2, 1, 10, 2},      // Next after level 1: level 2
      {0, 5, 1, 10, 1},      // back from level 1 without a win: level 1 again
      {5, 3, 1, 10, 3},      // the next one is locked: the furthest unlocked
      {10, 11, 1, 10, 10},   // Next after level 10, continent 0 still shown: its last level
      {10, 11, 11, 20, 11},  // continent 1 shown: its first level
      {0, 30, 21, 30, 21},   // a later continent than the last choice: its first level
  };
  for (const Case& c : cases) {
    // Only the first argument matters here. It is an index from 0, so a selected 1 stands for
    // level 2.
    CareerRun::Get().ChooseLevel(c.selected, 0, 0, 0);
    PlayerPrefs::SetInt("uLevels", c.unlocked);
    EXPECT_EQ(LevelManager::FocusLevel(c.first, c.last), c.focus)
        << "selected " << c.selected << ", unlocked " << c.unlocked << ", levels " << c.first
        << ".." << c.last;
  }
}

// The run holds index 1, as it does once Next has left level 1, and two levels are unlocked, so
// level 2's button becomes the screen's preferred option. The fresh run shows continent 0, where
// that button lives.
TEST_F(LevelMapTest, OpeningTheMapFocusesTheLevelAfterTheLastWin) {
  PlayerPrefs::SetInt("uLevels", 2);
  CareerRun::Get().ChooseLevel(1, 0, 0, 0);
  OpenMap();
  EXPECT_EQ(Get<FightingScreen>("Stages").preferredOption.get(),
            &Get<Button>("Stages/Map/Levels/World0/Level2"));
}

// The border lies between levels 10 and 11: at 10 the second continent is still shut, at 11 it
// opens and takes over the animation. The cases share one scene, so the last one also shows that
// continent 0's animation, on in the first two, goes off again.
TEST_F(LevelMapTest, ContinentsLockAndHighlightByTheFurthestLevel) {
  struct Case {
    int uLevels;  // 0: absent
    bool locked[2];
    bool outline[2];
    bool animated[2];
  };
  // Continent 0's scene state: outline on, animation off; an open continent that is not the
  // current one keeps it.
  const Case cases[] = {{0, {false, true}, {true, false}, {true, false}},
                        {10, {false, true}, {true, false}, {true, false}},
                        {11, {false, false}, {true, true}, {false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uLevels);
    // A 0 leaves the key unwritten. That works only for a first case, because values stored by one
    // case stay for the next.
    if (c.uLevels) PlayerPrefs::SetInt("uLevels", c.uLevels);
    OpenMap();
    for (int k = 0; k < 2; ++k) {
      const std::string path = "Stages/Map/Continent" + std::to_string(k);
      EXPECT_EQ(At(path + "/Lock").activeSelf(), c.locked[k]) << k;
      EXPECT_EQ(Get<Button>(path).interactable, !c.locked[k]) << k;
      EXPECT_EQ(Get<Outline>(path).enabled(), c.outline[k]) << k;
      EXPECT_EQ(Get<Animation>(path).enabled(), c.animated[k]) << k;
    }
    // The path belongs to continent 1 and appears together with its unlocking.
    EXPECT_EQ(At("Stages/Map/Path").activeSelf(), !c.locked[1]);
  }
  // The label shows the continent's own name from the scene, not the name of its object.
  EXPECT_EQ(Get<Text>("Stages/Map/Continent0/Name").text(), "Coast");
}

// The newest level is the one whose number equals the furthest unlocked. At 10 neither level 7 nor
// level 1 qualifies, although both are open. Level 1 is the newest in the first case and an
// ordinary one in the fourth, so a later opening has to take the highlight back.
TEST_F(LevelMapTest, LevelsLockAndTheNewestStandsOut) {
  struct Case {
    int uLevels;  // 0: absent
    int levelId;
    const char* path;
    bool locked;
    bool newest;
  };
  const Case cases[] = {{0, 1, "World0/Level1", false, true},
                        {0, 2, "World0/Level2", true, false},
                        {10, 7, "World0/Level7", false, false},
                        {10, 1, "World0/Level1", false, false},
                        {11, 11, "World1/Level11", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + std::string(" at ") + std::to_string(c.uLevels));
    if (c.uLevels) PlayerPrefs::SetInt("uLevels", c.uLevels);
    // Level 11 lies in the second panel, so its continent is made the shown one before the map
    // opens.
    CareerRun::Get().ShowContinent(c.levelId > 10 ? 1 : 0);
    OpenMap();
    const std::string path = "Stages/Map/Levels/" + std::string(c.path);
    EXPECT_EQ(Get<Level>(path).Locked, c.locked);
    EXPECT_EQ(At(path + "/Lock").activeSelf(), c.locked);
    EXPECT_EQ(Get<Button>(path).interactable, !c.locked);
    EXPECT_EQ(Get<Animation>(path + "/Number").enabled(), c.newest);
    // The scene gives each level button a scale of 0.9, and the newest one is raised to full size.
    EXPECT_FLOAT_EQ(At(path).transform().localScale().x, c.newest ? 1.0f : 0.9f);
  }
}

// The key ends in the level's number from 1, so levelStars1 belongs to Level1. Two stored stars
// light the first two objects and leave the third off.
TEST_F(LevelMapTest, LevelsShowTheirBestStarsAndTime) {
  PlayerPrefs::SetInt("levelStars1", 2);
  OpenMap();
  const std::string level = "Stages/Map/Levels/World0/Level1";
  EXPECT_TRUE(At(level + "/Star1").activeSelf());
  EXPECT_TRUE(At(level + "/Star2").activeSelf());
  EXPECT_FALSE(At(level + "/Star3").activeSelf());
  // The number and time share one label here: the time is written last.
  EXPECT_EQ(Get<Text>(level + "/Number").text(), "01 : 00");
  // Level 2 has no stored record, which reads as no stars.
  EXPECT_FALSE(At("Stages/Map/Levels/World0/Level2/Star1").activeSelf());
}

// The level index and the continent have to survive, since the focus and the shown panel depend on
// them. Opponent, stage and reward go back to 0, 0 and 500, so nothing from the last battle
// carries over.
TEST_F(LevelMapTest, OpeningTheMapResetsTheBattleButKeepsTheContinent) {
  CareerRun::Get().ChooseLevel(6, 3, 2, 10);
  CareerRun::Get().ShowContinent(1);
  OpenMap();
  EXPECT_EQ(LevelManager::Cid, 0);
  EXPECT_EQ(LevelManager::Stageid, 0);
  // The 10 given above differs from the default, so 500 can only come from the reset.
  EXPECT_EQ(LevelManager::LevelReward, 500);
  EXPECT_EQ(LevelManager::SelectedLevel, 6);
  EXPECT_EQ(LevelManager::ContinentId, 1);
  EXPECT_FALSE(At("Stages/Map/Levels/World0").activeSelf());
  EXPECT_TRUE(At("Stages/Map/Levels/World1").activeSelf());
}

TEST_F(LevelMapTest, TheModeSwitchesBetweenTheMapAndTheStageList) {
  OpenMap();
  EXPECT_TRUE(At("Stages/Map").activeInHierarchy());
  EXPECT_FALSE(At("Stages/List").activeInHierarchy());
  EXPECT_TRUE(Get<StageSelectionScreen>("Stages").showsOwnSelection());
  // The mode is changed before the screen is opened again, as the choice between map and list is
  // made on opening.
  config().mode = FightingMode::Versus;
  // Waking the map would put the reward back to 500, so 200 tells whether it did.
  CareerRun::Get().SetReward(200);
  OpenMap();
  EXPECT_FALSE(At("Stages/Map").activeInHierarchy());
  EXPECT_TRUE(At("Stages/List").activeInHierarchy());
  // The map never woke up: the versus reward stands.
  EXPECT_EQ(LevelManager::LevelReward, 200);
}

// ShowWorld takes no argument: it works from the continent chosen just before, so SelectContinent
// has to come first. Level 11 is stored to have continent 1 open.
TEST_F(LevelMapTest, ChoosingAContinentShowsItsLevels) {
  PlayerPrefs::SetInt("uLevels", 11);
  OpenMap();
  Get<Continent>("Stages/Map/Continent1").SelectContinent();
  Get<LevelManager>("Stages/Map/Levels").ShowWorld();
  EXPECT_EQ(LevelManager::ContinentId, 1);
  EXPECT_FALSE(At("Stages/Map/Levels/World0").activeSelf());
  EXPECT_TRUE(At("Stages/Map/Levels/World1").activeSelf());
  // The line shows that the choice went past the interstitial without waiting for one.
  EXPECT_TRUE(log_.Contains("the interstitial skipped"));
}

// The values come from level 2's entry in the scene: opponent 0 is Kaede, stage 1, 45 seconds, and
// a reward of 500 + 50 * 1 = 550. The furthest level is 7 so that both levels chosen here are
// open.
TEST_F(LevelMapTest, ChoosingALevelSetsUpItsBattle) {
  PlayerPrefs::SetInt("uLevels", 7);
  config().cpuDifficulty = CpuDifficulty::Hard;  // the versus screen's choice
  OpenMap();
  Get<Level>("Stages/Map/Levels/World0/Level2").Choose();
  // Level 2 is stored as index 1.
  EXPECT_EQ(LevelManager::SelectedLevel, 1);
  EXPECT_EQ(LevelManager::Cid, 0);
  EXPECT_EQ(LevelManager::Stageid, 1);
  EXPECT_EQ(LevelManager::LevelReward, 550);
  EXPECT_FLOAT_EQ(config().roundTimer, 45);
  EXPECT_EQ(config().selectedStage, 1);
  EXPECT_EQ(config().totalRounds, 3);
  EXPECT_EQ(config().cpuDifficulty, CpuDifficulty::Hard)
      << "the career's tier is its own; the versus choice stays";
  // Choosing a level leads on to the character selection: the opponent is settled, the player's
  // own fighter is not.
  EXPECT_EQ(Shown(), "Characters");
  EXPECT_EQ(config().player2Choice, "Kaede");

  // Level 7 names opponent 9 of a roster of two: the last fighter stands in, with a line.
  OpenMap();
  Get<Level>("Stages/Map/Levels/World0/Level7").Choose();
  EXPECT_EQ(LevelManager::SelectedLevel, 6);
  // Index 9 is brought down to the last of two, 2 - 1 = 1, which is Brann. Stage and time still
  // come from level 7 itself.
  EXPECT_EQ(LevelManager::Cid, 1);
  EXPECT_EQ(LevelManager::Stageid, 2);
  EXPECT_FLOAT_EQ(config().roundTimer, 125);
  EXPECT_TRUE(log_.Contains("level 7 names opponent 9, but the list holds 2"));
  EXPECT_EQ(config().player2Choice, "Brann");
}

// Every level has a story card of its own: the career's opening screen shows the chosen one's.
TEST_F(LevelMapTest, TheStoryCardIsTheChosenLevels) {
  // Level 7 is the highest one chosen below, so all three are open.
  PlayerPrefs::SetInt("uLevels", 7);
  // The order goes back as well as forward, so a card left over from the previous choice would
  // show.
  for (const int level : {2, 1, 7}) {
    SCOPED_TRACE(level);
    OpenMap();
    Get<Level>("Stages/Map/Levels/World0/Level" + std::to_string(level)).Choose();
    // The story screen is opened directly, without picking a fighter first: the card needs only
    // the chosen level.
    framework().ShowScreen(&Get<FightingScreen>("Story"), false);
    EXPECT_EQ(Get<Text>("Story/Text").text(), "Story of level " + std::to_string(level) + ".");
    // The title is built from the level's number and its levelName, "L2" for level 2, and replaces
    // the scene's "CAREER".
    EXPECT_EQ(Get<Text>("Story/Title").text(),
              "LEVEL " + std::to_string(level) + ": L" + std::to_string(level));
  }
}

// With a fresh store only level 1 is open. Choose is called directly, past the button's
// interactable flag, so the level itself has to refuse: the index stays 0 and the screen does not
// change.
TEST_F(LevelMapTest, ALockedLevelSetsNothingUp) {
  OpenMap();
  Get<Level>("Stages/Map/Levels/World0/Level2").Choose();
  EXPECT_EQ(LevelManager::SelectedLevel, 0);
  EXPECT_EQ(Shown(), "Stages");
}

// Index 4 is level 5, so the stars go under levelStars5 and the furthest level becomes 6.
// Experience is kept by roster index, and Kaede's is 0, hence xp0.
TEST_F(LevelMapTest, AWinPaysCoinsExperienceStarsAndTheNextLevel) {
  CareerRun::Get().ChooseLevel(4, 0, 0, 500);
  config().player1Choice = "Kaede";
  const int before = Coins();
  ShowVictoryWith(12.5f);
  // The level's 500 grows by 180. The same 500 at index 0 pays 600, as the doubled reward's test
  // shows, so the level's index counts for 80 here.
  EXPECT_EQ(Coins() - before, 680);
  EXPECT_EQ(PlayerPrefs::GetInt("xp0"), 130);
  EXPECT_EQ(PlayerPrefs::GetInt("levelStars5"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("uLevels"), 6);
  EXPECT_EQ(PlayerPrefs::GetInt("played"), 1);
  EXPECT_EQ(Get<Text>("Victory/Reward").text(), "680");
  EXPECT_EQ(Get<Text>("Victory/Total").text(), "680");
  EXPECT_EQ(Get<Text>("Victory/Xp").text(), "130");
  // 12.5 seconds lie above 10 but not above 15, which makes two stars.
  EXPECT_TRUE(At("Victory/Star2").activeSelf());
  EXPECT_FALSE(At("Victory/Star3").activeSelf());
  EXPECT_TRUE(log_.Contains("Remaining time12.5"));
  // The winnings are written out at once, not left pending until a later save.
  EXPECT_FALSE(store_->hasPendingWrites());
}

// Records only go up: one star does not replace the stored three, and winning level 5 does not
// pull the furthest level from 9 back to 6. Coins and experience are paid in full again, 680 and
// 130, so Brann's 20 becomes 150.
TEST_F(LevelMapTest, ReplayingALevelWithFewerStarsStillPays) {
  PlayerPrefs::SetInt("levelStars5", 3);
  PlayerPrefs::SetInt("uLevels", 9);
  PlayerPrefs::SetInt("xp1", 20);
  CareerRun::Get().ChooseLevel(4, 0, 0, 500);
  config().player1Choice = "Brann";
  const int before = Coins();
  ShowVictoryWith(3);
  EXPECT_EQ(Coins() - before, 680);
  EXPECT_EQ(PlayerPrefs::GetInt("xp1"), 150);
  EXPECT_EQ(PlayerPrefs::GetInt("levelStars5"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("uLevels"), 9);
  // The screen shows the stars of this battle, one for 3 seconds left, not the stored best of
  // three.
  EXPECT_TRUE(At("Victory/Star1").activeSelf());
  EXPECT_FALSE(At("Victory/Star2").activeSelf());
}

// Next moves the run's index from 4 to 5, which is level 6, before the stage selection is shown.
// The map's focus builds on that step.
TEST_F(LevelMapTest, NextGoesToTheMapWithTheFollowingLevel) {
  CareerRun::Get().ChooseLevel(4, 0, 0, 0);
  ShowVictoryWith(20).Next();
  EXPECT_EQ(LevelManager::SelectedLevel, 5);
  EXPECT_EQ(Shown(), "Stages");
}

TEST_F(LevelMapTest, TheDoubledRewardPaysTheBattleOnceMoreASecondLater) {
  // The fresh run stands at index 0, where a reward of 500 makes a win worth 600.
  CareerRun::Get().SetReward(500);
  auto& victory = ShowVictoryWith(20);
  const int afterWin = Coins();
  victory.Reward2x();
  // The two waits straddle the one-second mark: nothing is paid after 0.9 seconds, and the payment
  // is in after 1.1.
  RunFor(0.9);
  EXPECT_EQ(Coins(), afterWin);
  RunFor(0.2);
  EXPECT_EQ(Coins() - afterWin, 600);
  EXPECT_FALSE(store_->hasPendingWrites()) << "the doubled reward waits in memory";
  // The total covers both payments, 600 for the win and 600 for the doubling.
  EXPECT_EQ(victory.TotalCoins, 1200);
  EXPECT_EQ(Get<Text>("Victory/Total").text(), "1200");
  // The doubling is granted once per victory: a second request, given 1.5 seconds to arrive, adds
  // nothing.
  victory.Reward2x();
  RunFor(1.5);
  EXPECT_EQ(Coins() - afterWin, 600);
}

}  // namespace
}  // namespace rb
