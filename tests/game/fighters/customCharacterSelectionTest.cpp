/*
 * Drives the fighter shop on the selection screen within a whole scene of wallet, config,
 * framework, menu and stat panels. A test first sets PlayerPrefs, CareerRun or the fixture's
 * switches, then calls Open, because they have to be in place when the screen is shown. It then
 * calls the shop's methods as the controls would and checks the stored values, the coins, the
 * dialogs and the framework screen's cursor and choices. The shop's id moves at once, while the
 * screen's cursor follows through step requests consumed in a later frame, so tests that depend on
 * the cursor run a frame after browsing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "fighting/CharacterSelectionScreen.h"
#include "fighting/FightingConfig.h"

#include "game/career/CareerRun.h"
#include "game/career/DefaultFightingFramework.h"
#include "game/core/CurrencyManager.h"
#include "game/fighters/customCharacterSelection.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The fighters' model templates (name, text): a root with its record.
constexpr std::array<std::pair<const char*, const char*>, 3> kFighters = {{
    {"shop_kaede", R"({"objects": [{"id": 1, "name": "Kaede", "components": [
      {"type": "CharacterProperties", "CharacterId": 0, "health": 100, "power": 80,
       "stamina": 70}]}]})"},
    {"shop_brann", R"({"objects": [{"id": 1, "name": "Brann", "components": [
      {"type": "CharacterProperties", "CharacterId": 1, "Price": 1500, "health": 900,
       "power": 120}]}]})"},
    {"shop_mira", R"({"objects": [{"id": 1, "name": "Mira", "components": [
      {"type": "CharacterProperties", "CharacterId": 2, "Price": 3000, "health": 800,
       "power": 90}]}]})"},
}};

// Three fighters (Kaede the starter, Brann for 1500, Mira for 3000: kFighters), the framework
// without fades, and the selection screen with the shop: its controls, dialogs and the player's
// panel.
constexpr const char* kCustomCharacterSelectionScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Config", "components": [{"type": "FightingConfig",
    "characters": [{"name": "Kaede", "model": "shop_kaede"}, {"name": "Brann", "model": "shop_brann"},
      {"name": "Mira", "model": "shop_mira"}],
    "stages": [{"name": "Harbour"}], "player1Character": {"name": "Kaede"},
    "player2Character": {"name": "Brann"}, "screenFadeDuration": 0}]},
  {"id": 3, "name": "Framework", "components": [{"type": "DefaultFightingFramework",
    "mainMenuScreen": 20, "characterSelectionScreen": 40, "stageSelectionScreen": 50,
    "storyModeOpeningScreen": 55}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 20, "name": "Menu", "parent": 10, "components": [{"type": "DefaultMainMenuScreen"}]},
  {"id": 40, "name": "Select", "parent": 10, "active": false, "components": [
    {"type": "DefaultCharacterSelectionScreen", "cursorKeys": false, "modalPanels": [48, 49, 60]},
    {"type": "customCharacterSelection", "Price": 41, "Price2": 42, "rPrice": 43, "buybtn": 44,
     "buyBtn2": 45, "SelectionControls": 46, "StartBtn": 47, "nocashD": 48, "confirmD": 49,
     "unlockedD": 60, "preArrow": 61, "nextArrow": 62, "highlightpanel": 63,
     "highlightedGoBtn": 64, "showpanel": SHOWPANEL, "customize": 65, "P1": 70, "P2": 80}]},
  {"id": 41, "name": "Price", "parent": 40, "components": [{"type": "Text"}]},
  {"id": 42, "name": "Price2", "parent": 40, "components": [{"type": "Text"}]},
  {"id": 43, "name": "Cost", "parent": 40, "components": [{"type": "Text"}]},
  {"id": 44, "name": "Buy", "parent": 40},
  {"id": 45, "name": "Buy2", "parent": 40},
  {"id": 46, "name": "Controls", "parent": 40},
  {"id": 47, "name": "Start", "parent": 46},
  {"id": 48, "name": "NoCash", "parent": 40, "active": false},
  {"id": 49, "name": "Confirm", "parent": 40, "active": false},
  {"id": 60, "name": "Unlocked", "parent": 40, "active": false},
  {"id": 61, "name": "Prev", "parent": 46},
  {"id": 62, "name": "Next", "parent": 46},
  {"id": 63, "name": "Highlight", "parent": 40, "active": false},
  {"id": 64, "name": "Go", "parent": 63, "components": [{"type": "Button"}]},
  {"id": 65, "name": "Customize", "parent": 46},
  {"id": 70, "name": "P1", "parent": 40, "components": [{"type": "PlayerStatsDisplay",
    "healthText": 71, "maxHealth": 1000, "maxPower": 200, "maxStamina": 200}]},
  {"id": 71, "name": "Health", "parent": 70, "components": [{"type": "Text"}]},
  {"id": 80, "name": "P2", "parent": 40, "components": [{"type": "PlayerStatsDisplay",
    "player2": true, "healthText": 81, "powerText": 82, "NameText": 83, "maxHealth": 1000,
    "maxPower": 200, "maxStamina": 200}]},
  {"id": 81, "name": "Health", "parent": 80, "components": [{"type": "Text"}]},
  {"id": 82, "name": "Power", "parent": 80, "components": [{"type": "Text"}]},
  {"id": 83, "name": "Name", "parent": 80, "components": [{"type": "Text"}]},
  {"id": 50, "name": "Stages", "parent": 10, "active": false, "components": [
    {"type": "StageSelectionScreen"}]},
  {"id": 55, "name": "Story", "parent": 10, "active": false, "components": [
    {"type": "DefaultStoryModeOpeningScreen", "duration": 1}]}
]})";

// The three switches at the end of the class are read by Open, so a test sets them before calling
// it; changing them afterwards has no effect on the screen already shown.
class customCharacterSelectionTest : public test::GameFixture {
 protected:
  // CareerRun and the static flags live outside the fixture object and would carry over from one
  // test to the next, so they are reset here. Opponent 1 is Brann, as characters are counted from
  // 0 in the config's order. The model templates are written before a scene can ask for them.
  void SetUp() override {
    GameFixture::SetUp();
    for (const auto& [name, text] : kFighters) WriteTemplate(name, text);
    CareerRun::Get() = {};
    CareerRun::Get().SetOpponent(1);
    customCharacterSelection::shopOnly = false;
    CharacterSelectionScreen::stepLeftRequest = CharacterSelectionScreen::stepRightRequest = false;
  }
  // Loads the scene with `coins` in the wallet and shows the selection screen (as the main
  // menu's Fighters entry does when `shopOnly`).
  void Open(int coins, bool showpanel = false, bool shopOnly = false) {
    // Each call loads the scene anew, but PlayerPrefs keep what an earlier pass stored. Tests that
    // call Open in a loop therefore reset the ownership or level keys they depend on.
    PlayerPrefs::SetInt("Coins", coins);
    std::string scene = kCustomCharacterSelectionScene;
    // SHOWPANEL is a bare word of 9 characters that has to become true or false before the text is
    // valid JSON; the lowercase showpanel key does not match the search.
    scene.replace(scene.find("SHOWPANEL"), 9, showpanel ? "true" : "false");
    if (withStands_) {
      // The stands, the framework's own background and the shop's single-model placement.
      const auto add = [&scene](const std::string& after, const std::string& text) {
        // Inserts right behind the first match of the anchor. The anchors repeat pieces of the
        // scene literal character for character, so a change of spacing or ids there has to be
        // made here too.
        scene.insert(scene.find(after) + after.size(), text);
      };
      // This anchor ends with its comma, so the inserted fields must end with one as well to keep
      // the JSON valid.
      add(R"("cursorKeys": false,)", R"( "player1Stand": 90, "player2Stand": 91,
        "backgroundTemplate": "shop_bg_framework",)");
      // Here the anchor is the last field of its component, so the inserted text starts with the
      // comma instead of ending with it.
      add(R"("P1": 70, "P2": 80)", R"(, "background3dPrefab": "shop_bg",
        "positionOnlyPlayer1": [2, 0, 1], "rotationOnlyPlayer1": [0, 90, 0])");
      add(R"("objects": [)", R"(
  {"id": 90, "name": "Stand1", "position": [-1, 0, 0], "rotation": [0, -60, 0]},
  {"id": 91, "name": "Stand2", "position": [1, 0, 0]},)");
    }
    ASSERT_TRUE(LoadSceneText(scene));
    Frames(1);
    // The config object exists only once the scene is loaded, and the screen has to find these
    // settings when it is shown, so they belong between LoadSceneText and ShowScreen.
    FightingConfig::Current()->player2IsCpu = !twoPlayers_;
    FightingConfig::Current()->mode = mode_;
    customCharacterSelection::shopOnly = shopOnly;
    framework().ShowScreen(&screen(), false);
    Frames(1);
  }
  DefaultFightingFramework& framework() {
    return *Find("Framework")->GetComponent<DefaultFightingFramework>();
  }
  // The scene declares a DefaultCharacterSelectionScreen; the tests reach it through the
  // CharacterSelectionScreen type, whose cursor and choices they check.
  CharacterSelectionScreen& screen() {
    return *Find("Canvas/Select")->GetComponent<CharacterSelectionScreen>();
  }
  customCharacterSelection& shop() {
    return *Find("Canvas/Select")->GetComponent<customCharacterSelection>();
  }
  bool Shown(const std::string& name) { return Find("Canvas/Select/" + name)->activeInHierarchy(); }
  std::string TextOf(const std::string& name) {
    return Find("Canvas/Select/" + name)->GetComponent<Text>()->text();
  }
  // Reads the balance through the wallet object of the scene, so a scene must be loaded. Tests
  // change the balance by writing the Coins key and see the new amount here.
  int Coins() { return CurrencyManager::instance->GetCoins(); }
  // Press and release get a frame each, so that a second tap of the same key counts as a new
  // press.
  void TapKey(std::string_view key) {
    engine_->input().QueueKey(key, true);
    Frames(1);
    engine_->input().QueueKey(key, false);
    Frames(1);
  }
  // The game mode the screen opens in (the career: the framework's story mode).
  FightingMode mode_ = FightingMode::Versus;
  // Versus between two players on this machine, not against the computer.
  bool twoPlayers_ = false;
  // Stands for the models, and a 3D background for the framework and one for the shop.
  bool withStands_ = false;
};

// With nothing stored, the shop writes the ownership key u0 itself. Kaede's record has no Price,
// so the label shows 0 behind its leading space, and the first fighter has no previous arrow.
TEST_F(customCharacterSelectionTest, AFirstStartOwnsTheStarterAndShowsItReady) {
  Open(100, /*showpanel=*/true);
  EXPECT_EQ(PlayerPrefs::GetInt("u0", 0), 1);
  EXPECT_EQ(shop().id, 0);
  EXPECT_FALSE(shop().playerSelected);
  EXPECT_TRUE(Shown("Controls/Start"));
  EXPECT_TRUE(Shown("Controls/Customize"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(Shown("Buy2"));
  EXPECT_TRUE(Shown("Highlight"));
  EXPECT_EQ(TextOf("Price"), " 0");
  EXPECT_FALSE(Shown("Controls/Prev"));
  EXPECT_TRUE(Shown("Controls/Next"));
}

// The screen is kept between showings: after the first win of the run the panel is gone.
TEST_F(customCharacterSelectionTest, TheFirstPlayPanelGoesOnceThePlayerHasWon) {
  Open(100, /*showpanel=*/true);
  ASSERT_TRUE(Shown("Highlight"));
  // The key is written while the screen is open; leaving for the main menu and showing the screen
  // again makes the shop look at it without a new scene load.
  PlayerPrefs::SetInt("played", 1);
  framework().GoToMainMenu(false);
  framework().ShowScreen(&screen(), false);
  EXPECT_FALSE(Shown("Highlight"));
}

// The first-play panel is requested here and must still stay hidden, because shopOnly takes
// precedence over showpanel.
TEST_F(customCharacterSelectionTest, TheShopAloneShowsNoFightAndNoOpponent) {
  Open(100, /*showpanel=*/true, /*shopOnly=*/true);
  EXPECT_FALSE(Shown("Controls/Start"));
  EXPECT_FALSE(Shown("Highlight")) << "its Go control would start a fight";
  EXPECT_FALSE(Shown("P2"));
  EXPECT_TRUE(Shown("P1"));
}

// The stored index has to be there before Open. Fighter 2 is the last and is not owned, so the
// next arrow and the start control are hidden while Buy is offered at 3000.
TEST_F(customCharacterSelectionTest, TheBrowsedFighterStartsFromTheLastChosenOne) {
  PlayerPrefs::SetInt("lastSelecetedCharacter", 2);
  Open(100);
  EXPECT_EQ(shop().id, 2);
  EXPECT_EQ(screen().cursor(0), 2);
  EXPECT_EQ(TextOf("Price2"), " 3000");
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_FALSE(Shown("Controls/Start"));
  EXPECT_TRUE(Shown("Controls/Prev"));
  EXPECT_FALSE(Shown("Controls/Next"));
}

// Brann's own record says 900 health and 120 power, so 480 and 74 can only come from the chosen
// career level. Both the story mode and the level are set before the screen opens.
TEST_F(customCharacterSelectionTest, TheOpponentsPanelShowsTheCareerLevelsStrength) {
  mode_ = FightingMode::Story;
  CareerRun::Get().ChooseLevel(4, 1, 0, 0);
  Open(100);
  EXPECT_EQ(TextOf("P2/Health"), "480");
  EXPECT_EQ(TextOf("P2/Power"), "74");
  EXPECT_EQ(TextOf("P2/Name"), "Brann");
}

TEST_F(customCharacterSelectionTest, BuyingWalksThroughTheDialogs) {
  struct Case {
    // The coins sit around Brann's price of 1500: exactly enough leaves 0, 1499 is one short and
    // opens the no-cash dialog, and 2000 with a refusal stays 2000.
    int coins;
    bool confirm;  // YesConfirm, else NoConfirm (when the confirmation opens)
    bool confirmOpens;
    int coinsAfter;
    bool owned;
  };
  const Case cases[] = {
      {1500, true, true, 0, true},
      {2000, false, true, 2000, false},
      {1499, true, false, 1499, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    PlayerPrefs::SetInt("u1", 0);
    Open(c.coins);
    // Buy follows directly, without a frame, because it works from the shop's own id and not from
    // the screen's cursor.
    shop().NextChr();
    shop().Buy();
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_EQ(TextOf("Cost"), "1500");
    EXPECT_EQ(Shown("Confirm"), c.confirmOpens);
    EXPECT_EQ(Shown("NoCash"), !c.confirmOpens);
    if (!c.confirmOpens) {
      shop().NoCashOk();
    } else if (c.confirm) {
      shop().YesConfirm();
      EXPECT_TRUE(Shown("Unlocked"));
      EXPECT_FALSE(Shown("Confirm"));
      shop().Unlockedoks();
      EXPECT_FALSE(Shown("Unlocked"));
    } else {
      shop().NoConfirm();
      EXPECT_FALSE(Shown("Confirm"));
    }
    // Whichever dialog was opened, closing it has to bring the browsing controls back; otherwise
    // the player could not go on.
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("u1", 0), c.owned ? 1 : 0);
    EXPECT_EQ(Shown("Buy"), !c.owned);
    EXPECT_EQ(Shown("Controls/Start"), c.owned);
  }
}

// Buy only asks; the purchase happens in YesConfirm, which keeps to the fighter asked about and
// checks the balance again. With 1000 coins left at that point nothing is taken and the no-cash
// dialog appears.
TEST_F(customCharacterSelectionTest, TheConfirmationBuysTheFighterItAskedAboutWithCoinsTaken) {
  struct Case {
    const char* what;
    int coinsAtYes;  // the balance when Yes is pressed (1600 when Buy asked)
    bool moveBehindTheDialog;
    // The double press starts from 3200 coins, enough to pay 1500 twice, so a second charge would
    // show as 200 instead of 1700.
    int yesPresses;
    int coinsAfter;
    bool owned;
  };
  const Case cases[] = {
      {"the browsed fighter changed behind the dialog", 1600, true, 1, 100, true},
      {"the coins went elsewhere before Yes", 1000, false, 1, 1000, false},
      {"Yes pressed twice", 3200, false, 2, 1700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetInt("u1", 0);
    PlayerPrefs::SetInt("u2", 0);
    Open(1600);
    shop().NextChr();
    Frames(1);
    shop().Buy();
    ASSERT_TRUE(Shown("Confirm"));
    // Browses to Mira while the dialog still asks about Brann. Brann must be the one bought, at
    // 1600 - 1500 = 100 coins left, and u2 must stay 0.
    if (c.moveBehindTheDialog) shop().ShowFighter(2);
    PlayerPrefs::SetInt("Coins", c.coinsAtYes);
    for (int i = 0; i < c.yesPresses; ++i) shop().YesConfirm();
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("u1", 0), c.owned ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("u2", 0), 0);
    EXPECT_EQ(Shown("Unlocked"), c.owned);
    EXPECT_EQ(Shown("NoCash"), !c.owned);
  }
}

TEST_F(customCharacterSelectionTest, AddedCoinsAreSavedAtOnce) {
  Open(100);
  // Clears the writes left over from opening the screen, so that the pending check below speaks
  // only about Add1000Coins.
  store_->Save();
  shop().Add1000Coins();
  EXPECT_EQ(Coins(), 1100);
  EXPECT_FALSE(store_->hasPendingWrites()) << "the added coins wait in memory";
}

// The price is 100 * (level + 1): level 1 costs 200, so 199 coins are refused, and level 4 takes
// exactly 500. Level 5 can still be bought for 600 through this call, although the stats panel
// hides the control from that level on.
TEST_F(customCharacterSelectionTest, AnUpgradeCostsAHundredPerLevelAndARefusalChangesNothing) {
  struct Case {
    int level, coins;
    bool bought;
  };
  const Case cases[] = {
      {0, 100, true}, {1, 199, false}, {4, 500, true}, {5, 600, true}, {2, 0, false}};
  for (const Case& c : cases) {
    // Packs both numbers into one trace value: level 1 with 199 coins reads 10199.
    SCOPED_TRACE(c.level * 10000 + c.coins);
    PlayerPrefs::SetInt("powerLevel0", c.level);
    Open(c.coins);
    shop().UpgradePower();
    EXPECT_EQ(PlayerPrefs::GetInt("powerLevel0", 0), c.bought ? c.level + 1 : c.level);
    EXPECT_EQ(Coins(), c.bought ? c.coins - 100 * (c.level + 1) : c.coins);
    EXPECT_EQ(Shown("NoCash"), !c.bought);
    EXPECT_TRUE(Shown("Controls"));  // a refused upgrade keeps the browsing controls
  }
}

// The two upgrades cost 100 and 200, which uses up the 300 coins. Kaede's 100 health plus 2 * 20
// gives the 140 on the panel, with no frame run in between.
TEST_F(customCharacterSelectionTest, HealthUpgradesShowOnThePanelAtOnce) {
  Open(300);
  shop().UpgradeHealth();
  shop().UpgradeHealth();
  EXPECT_EQ(PlayerPrefs::GetInt("healthLevel0", 0), 2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(TextOf("P1/Health"), "140");
}

// At either end the shop keeps its id but still raises the step request, and the screen then holds
// its own cursor at the end. The two have to agree after the frame, which is why both are checked.
TEST_F(customCharacterSelectionTest, BrowsingStopsAtTheEndsAndAlwaysAsksTheFramework) {
  Open(100);
  shop().PreChr();
  EXPECT_EQ(shop().id, 0);
  EXPECT_TRUE(CharacterSelectionScreen::stepLeftRequest);
  Frames(1);
  EXPECT_FALSE(CharacterSelectionScreen::stepLeftRequest);  // consumed by the next fixed step
  EXPECT_EQ(screen().cursor(0), 0) << "the cursor stays on the first fighter";
  EXPECT_EQ(shop().id, 0);
  shop().NextChr();
  shop().NextChr();
  Frames(1);
  EXPECT_EQ(shop().id, 2);
  shop().NextChr();
  EXPECT_EQ(shop().id, 2);
  EXPECT_TRUE(CharacterSelectionScreen::stepRightRequest);
  Frames(1);
  EXPECT_EQ(screen().cursor(0), 2) << "the cursor stays on the last fighter";
  EXPECT_EQ(shop().id, 2);
}

TEST_F(customCharacterSelectionTest, ChoosingALockedFighterIsRefused) {
  Open(100);
  shop().NextChr();
  // The screen's cursor moves only when the step request is consumed; without this frame Select
  // would act while the cursor is still on the owned starter.
  Frames(1);
  ASSERT_EQ(screen().cursor(0), 1);
  shop().Select();
  // The shop records the choice and marks the player as selected even though the screen refuses
  // the fighter, so chosen(0) is the value that tells whether the choice was accepted.
  EXPECT_EQ(PlayerPrefs::GetInt("lastSelecetedCharacter", -1), 1);
  EXPECT_TRUE(shop().playerSelected);
  EXPECT_FALSE(screen().chosen(0));
  EXPECT_TRUE(log_.Contains("Locked"));
}

// One Select settles both sides, because player 2 is the computer in this mode and takes the
// opponent set in SetUp, Brann at index 1.
TEST_F(customCharacterSelectionTest, ChoosingAnOwnedFighterTakesThePresetOpponent) {
  PlayerPrefs::SetInt("u1", 1);
  Open(100);
  shop().NextChr();
  Frames(1);
  shop().Select();
  EXPECT_TRUE(screen().chosen(0));
  EXPECT_TRUE(screen().chosen(1));
  EXPECT_EQ(screen().cursor(1), 1);
}

TEST_F(customCharacterSelectionTest, TheStartControlChoosesOnlyTheStarter) {
  // Mira is made owned so that the start control's refusal cannot be put down to a lock; it has to
  // come from the browsed fighter not being the starter.
  PlayerPrefs::SetInt("u2", 1);
  Open(100);
  Button* start = Find("Canvas/Select/Controls/Start")->GetComponent<Button>();
  ASSERT_NE(start, nullptr);  // added by the shop
  shop().NextChr();
  shop().NextChr();
  Frames(1);
  start->onClick.Invoke();
  EXPECT_FALSE(screen().chosen(0));
  shop().PreChr();
  shop().PreChr();
  Frames(1);
  start->onClick.Invoke();
  EXPECT_TRUE(screen().chosen(0));
}

TEST_F(customCharacterSelectionTest, ShowingTheScreenAgainStartsTheShopAgain) {
  Open(100);
  // Ownership of the starter is taken away while the screen is open, so finding u0 at 1 afterwards
  // shows that the shop granted it again on the second showing.
  PlayerPrefs::SetInt("u0", 0);
  PlayerPrefs::SetInt("lastSelecetedCharacter", 1);
  framework().GoToMainMenu(false);
  framework().ShowScreen(&screen(), false);
  EXPECT_EQ(PlayerPrefs::GetInt("u0", 0), 1);
  EXPECT_EQ(shop().id, 1);
  // The start control's own choice is added once however often the shop starts.
  EXPECT_EQ(Find("Canvas/Select/Controls/Start")->GetComponent<Button>()->onClick.listenerCount(),
            1u);
}

// The ownership rule also binds a human second player. The first tap is refused on Brann; left
// moves that cursor from 1 to 0, where the starter is owned and can be chosen.
TEST_F(customCharacterSelectionTest, TwoPlayersBothChooseFromTheOwnedFighters) {
  twoPlayers_ = true;
  Open(100);
  ASSERT_EQ(screen().cursor(1), 1);  // player 2 starts on the preset Brann, whom nobody owns
  TapKey("keypad 1");
  EXPECT_FALSE(screen().chosen(1)) << "player 2 took a fighter nobody owns";
  EXPECT_TRUE(log_.Contains("Locked"));
  TapKey("left");
  TapKey("keypad 1");
  EXPECT_TRUE(screen().chosen(1)) << "player 2 may take the starter";
}

TEST_F(customCharacterSelectionTest, AgainstTheComputerTheOpponentNeedNotBeOwned) {
  // Replaces the opponent from SetUp before the screen opens. Nobody owns Mira, yet the computer
  // gets her, since the lock applies to human choices.
  CareerRun::Get().SetOpponent(2);
  Open(100);
  shop().Select();
  EXPECT_TRUE(screen().chosen(0));
  EXPECT_TRUE(screen().chosen(1));
  EXPECT_EQ(screen().cursor(1), 2);
}

TEST_F(customCharacterSelectionTest, TheShopAloneStandsItsOneFighterWhereTheShopSays) {
  // An object built outside any scene shows the values that hold when the scene gives none; both
  // vectors default to -4, 0, 0.
  const customCharacterSelection defaults;
  EXPECT_EQ(defaults.positionOnlyPlayer1, (Vector3{-4, 0, 0}));
  EXPECT_EQ(defaults.rotationOnlyPlayer1, (Vector3{-4, 0, 0}));
  WriteTemplate("shop_bg", R"({"objects": [{"id": 1, "name": "ShopStage"}]})");
  WriteTemplate("shop_bg_framework", R"({"objects": [{"id": 1, "name": "FrameworkStage"}]})");
  withStands_ = true;
  for (bool shopOnly : {true, false}) {
    SCOPED_TRACE(shopOnly ? "the shop alone" : "before a fight");
    Open(100, /*showpanel=*/false, shopOnly);
    ASSERT_NE(screen().background(), nullptr);
    // Both backgrounds are configured, and the shop's one has to win in either mode.
    EXPECT_EQ(screen().background()->name(), "ShopStage");
    const Transform& model = Find("Stand1/Kaede")->transform();
    const Vector3 at = model.position();
    const Vector3 facing = model.eulerAngles();
    if (shopOnly) {
      // The model is still a child of Stand1, which stands at x = -1 and is turned by -60 degrees,
      // so 2, 1 and 90 show that the shop's placement is used as given and not added to the
      // stand's.
      EXPECT_NEAR(at.x, 2, 1e-4);
      EXPECT_NEAR(at.z, 1, 1e-4);
      EXPECT_NEAR(facing.y, 90, 1e-3);
    } else {  // two models: each on its stand
      EXPECT_NEAR(at.x, -1, 1e-4);
      // The stand's rotation of -60 degrees reads back as 360 - 60 = 300.
      EXPECT_NEAR(facing.y, 300, 1e-3);
    }
  }
}

}  // namespace
}  // namespace rb
