/*
 * Shows the main menu through the fighting framework, with a UI event system running in the
 * engine, and checks what a showing sets up and what presses do. Loading the scene brings the menu
 * up as the framework's start screen, and one frame later the tests can read its panel, buttons
 * and selection. Anything the menu reads from the store must be written before that, or before it
 * is shown again. Input goes through the engine's queue and comes back as the event system's
 * selected control, while cash goes through the wallet to the coins label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/FightingFramework.h"

#include "game/career/DefaultMainMenuScreen.h"
#include "game/core/CurrencyManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The game's menu with a wallet and its label, the first-run panel, the coins flash, the online
// buttons and a quit question; `showpanel` is filled in per test.
std::string MenuScene(bool showpanel) {
  // `showpanel` goes in as a bare JSON true or false. Options are listed in the order 21, 22, 23
  // and stacked at heights 100, 0 and -100, so Career comes first and "down" leads from it to
  // Versus. The highlight panel, the flash and the quit question start inactive, so seeing one
  // active means the code switched it on.
  return std::string(R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Framework", "components": [{"type": "FightingFramework", "mainMenuScreen": 20}]},
  {"id": 3, "name": "Config", "components": [{"type": "FightingConfig"}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
  {"id": 20, "name": "Menu", "parent": 10, "components": [{"type": "RectTransform",
    "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "DefaultMainMenuScreen", "options": [21, 22, 23], "quitConfirmation": 30,
     "quitCancelButton": 31, "highlightpanel": 24, "cashAdded": 25, "buttonNetwork": 26,
     "buttonBluetooth": 27, "showpanel": )") +
         (showpanel ? "true" : "false") + R"(}]},
  {"id": 21, "name": "Career", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": 22, "name": "Versus", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": 23, "name": "Quit", "parent": 20, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 50]},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": 24, "name": "HighlightPanel", "parent": 20, "active": false},
  {"id": 25, "name": "CashAdded", "parent": 20, "active": false},
  {"id": 26, "name": "Network", "parent": 20, "components": [{"type": "Button"}]},
  {"id": 27, "name": "Bluetooth", "parent": 20, "components": [{"type": "Button"}]},
  {"id": 28, "name": "Coins", "parent": 20, "components": [{"type": "Text"},
    {"type": "CurrencyUi", "_currencyText": 28}]},
  {"id": 30, "name": "QuitQuestion", "parent": 20, "active": false},
  {"id": 31, "name": "No", "parent": 30, "components": [
    {"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"}, {"type": "Button"}]}
]})";
}

class DefaultMainMenuScreenTest : public test::GameFixture {
 protected:
  // The base sets up the engine whose world and input the event system needs. The engine is given
  // a reference while the fixture keeps ownership.
  void SetUp() override {
    GameFixture::SetUp();
    ui_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
    engine_->AddSystem(*ui_);
  }
  // Undone in reverse: the system leaves the engine before it is freed, and both happen before the
  // base takes the engine down.
  void TearDown() override {
    engine_->RemoveSystem(*ui_);
    ui_.reset();
    GameFixture::TearDown();
  }
  void LoadMenu(bool showpanel) {
    ASSERT_TRUE(LoadSceneText(MenuScene(showpanel)));
    Frames(1);
  }
  DefaultMainMenuScreen& menu() {
    return *Find("Canvas/Menu")->GetComponent<DefaultMainMenuScreen>();
  }
  bool ActiveSelf(const char* path) { return Find(path)->activeSelf(); }
  // Press and release go into separate frames, so each is seen on its own and a second Tap counts
  // as a new press.
  void Tap(const char* button) {
    engine_->input().QueueButton(button, true);
    Frames(1);
    engine_->input().QueueButton(button, false);
    Frames(1);
  }
  std::unique_ptr<UiEventSystem> ui_;
};

struct PanelCase {
  bool showpanel;
  int played;  // stored before the menu shows; -1 for none
  bool shown;
};

// Adds the parameter to the existing fixture, so the parameterised test shares its setup while the
// plain tests stay on the base class.
class DefaultMainMenuPanelTest : public DefaultMainMenuScreenTest,
                                 public ::testing::WithParamInterface<PanelCase> {};

TEST_P(DefaultMainMenuPanelTest, TheFirstRunPanelShowsUntilThePlayerHasPlayed) {
  // A negative value leaves the key absent, which is a different case from a stored 0; both must
  // count as not having played.
  if (GetParam().played >= 0)
    PlayerPrefs::SetInt(DefaultMainMenuScreen::kPlayedKey, GetParam().played);
  LoadMenu(GetParam().showpanel);
  EXPECT_EQ(ActiveSelf("Canvas/Menu/HighlightPanel"), GetParam().shown);
}

// The menu is kept between showings: each one decides the panel anew, so a first win within the
// run takes it away at the next showing.
TEST_F(DefaultMainMenuScreenTest, EveryShowingDecidesTheFirstRunPanelAgain) {
  LoadMenu(true);
  ASSERT_TRUE(ActiveSelf("Canvas/Menu/HighlightPanel"));
  PlayerPrefs::SetInt(DefaultMainMenuScreen::kPlayedKey, 1);
  FightingFramework& framework = *FightingFramework::Current();
  // Shows the same menu object again without loading the scene. No frame runs before the check, so
  // the panel must be decided during the showing itself.
  framework.ShowScreen(&menu(), false);
  EXPECT_FALSE(ActiveSelf("Canvas/Menu/HighlightPanel"));
}

// The panel needs both the scene's flag and a player who has not played: with the flag set, an
// absent key or 0 shows it and 1 hides it. With the flag off, it stays hidden for an absent key
// and for 0.
INSTANTIATE_TEST_SUITE_P(Stores, DefaultMainMenuPanelTest,
                         ::testing::Values(PanelCase{true, -1, true}, PanelCase{true, 0, true},
                                           PanelCase{true, 1, false}, PanelCase{false, -1, false},
                                           PanelCase{false, 0, false}));

TEST_F(DefaultMainMenuScreenTest, ShowingPublishesTheMenuAndHighlightsTheFirstOption) {
  LoadMenu(false);
  EXPECT_EQ(DefaultMainMenuScreen::Instance.get(), &menu());
  EXPECT_EQ(ui_->selected(), Find("Canvas/Menu/Career")->GetComponent<Button>());
}

TEST_F(DefaultMainMenuScreenTest, TheOnlineButtonsShowButCannotBeUsedWithoutTheNetworkAddOn) {
  LoadMenu(false);
  // The checks below hold only without the add-on, so the test stops here if one is installed.
  ASSERT_FALSE(FightingFramework::IsNetworkAddonInstalled());
  for (const char* path : {"Canvas/Menu/Network", "Canvas/Menu/Bluetooth"}) {
    EXPECT_TRUE(Find(path)->activeInHierarchy()) << path;
    EXPECT_FALSE(Find(path)->GetComponent<Button>()->interactable) << path;
  }
}

TEST_F(DefaultMainMenuScreenTest, AddingCashTwiceQuicklyPaysBothAndTheFlashEndsAfterTheLast) {
  LoadMenu(false);
  const int before = CurrencyManager::instance->GetCoins();
  menu().Add1000Coins();
  // Counted from the first press, the presses fall at 0 and 0.1 s and the flash is checked at 0.7,
  // 1.0 and 2.1 s. The two runs overlap, and the earlier one must not end the flash of the later.
  RunFor(0.1);
  menu().Add1000Coins();
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), before + 2000);
  EXPECT_FALSE(store_->hasPendingWrites()) << "the added coins wait in memory";
  // Read without a frame in between, so a change in the wallet has to reach its label at once.
  EXPECT_EQ(Find("Canvas/Menu/Coins")->GetComponent<Text>()->text(), std::to_string(before + 2000));
  EXPECT_TRUE(ActiveSelf("Canvas/Menu/CashAdded"));
  RunFor(0.6);  // 0.7 s after the first press
  EXPECT_TRUE(ActiveSelf("Canvas/Menu/CashAdded"));
  RunFor(0.3);  // 0.9 s after the last
  EXPECT_FALSE(ActiveSelf("Canvas/Menu/CashAdded"));
  RunFor(0.1);  // 1 s after the last press began: both runs are over and nothing comes back
  RunFor(1.0);
  EXPECT_FALSE(ActiveSelf("Canvas/Menu/CashAdded"));
  // Checked again at the end, because neither run may add coins when it finishes.
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), before + 2000);
}

TEST_F(DefaultMainMenuScreenTest, KeysMoveTheSelectionAndEscapeAsksWhetherToQuit) {
  LoadMenu(false);
  // The selection starts on Career, the first option, so one step down lands on Versus. The key is
  // released in its own frame.
  engine_->input().QueueKey("down", true);
  Frames(1);
  engine_->input().QueueKey("down", false);
  Frames(1);
  EXPECT_EQ(ui_->selected(), Find("Canvas/Menu/Versus")->GetComponent<Button>());
  Tap("Cancel");
  EXPECT_TRUE(menu().isAskingToQuit());
  // The question moves the selection to its cancel button, the scene's quitCancelButton, so the
  // menu has to remember Versus to return to it.
  EXPECT_EQ(ui_->selected(), Find("Canvas/Menu/QuitQuestion/No")->GetComponent<Button>());
  Tap("Cancel");
  EXPECT_FALSE(menu().isAskingToQuit());
  EXPECT_EQ(ui_->selected(), Find("Canvas/Menu/Versus")->GetComponent<Button>())
      << "back on the option the player left";
}

}  // namespace
}  // namespace rb
