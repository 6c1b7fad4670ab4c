/*
 * Drives the clothing screen as a player would: it is opened on a chosen fighter, a slot is picked
 * through a camera view, pieces are browsed, bought and worn, and the screen is left again.
 * Opening builds a model from a fighter template under the spawn point, and the screen then works
 * through the record on that model. The checks read what would be visible, namely the title,
 * cameras, controls and pieces, along with the stored keys and coins. The chosen fighter is a
 * static value that has to be set before the screen is activated, since activation is what reads
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "fighting/FightingFramework.h"

#include "game/fighters/CharacterProperties.h"
#include "game/fighters/CustomizationManager.h"
#include "game/fighters/RotateFighter.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// Two fighters; fighter 1 has four hairs, two bottoms, gloves and shoes.
constexpr const char* kFighterA = R"({"objects": [
  {"id": 1, "name": "Ayla", "components": [{"type": "Animation"},
    {"type": "CharacterProperties", "CharacterId": 0}]}]})";
// Every piece starts inactive, so a visible one was shown by the code under test. There are no
// tops, as none of the views here selects them.
constexpr const char* kFighterB = R"({"objects": [
  {"id": 1, "name": "Bruno", "components": [{"type": "Animation"},
    {"type": "CharacterProperties", "CharacterId": 1, "Hairs": [10, 11, 12, 13],
     "Bottoms": [20, 21], "arms": [30, 31], "Shoes": [40, 41]}]},
  {"id": 10, "name": "Hair0", "parent": 1, "active": false},
  {"id": 11, "name": "Hair1", "parent": 1, "active": false},
  {"id": 12, "name": "Hair2", "parent": 1, "active": false},
  {"id": 13, "name": "Hair3", "parent": 1, "active": false},
  {"id": 20, "name": "Bottom0", "parent": 1, "active": false},
  {"id": 21, "name": "Bottom1", "parent": 1, "active": false},
  {"id": 30, "name": "Glove0", "parent": 1, "active": false},
  {"id": 31, "name": "Glove1", "parent": 1, "active": false},
  {"id": 40, "name": "Shoe0", "parent": 1, "active": false},
  {"id": 41, "name": "Shoe1", "parent": 1, "active": false}]})";

// The clip names are the same words the screen sends as pose triggers, and the tests count those
// triggers.
constexpr const char* kPoses = R"({"clips": [{"name": "main", "length": 1},
  {"name": "head", "length": 1}, {"name": "glove", "length": 1}, {"name": "bottom", "length": 1},
  {"name": "shoes", "length": 1}]})";

// The screen (inactive until opened) with every control, a framework whose selection screen is
// the way back and whose object carries the selection camera, and a wallet.
constexpr const char* kCustomizationManagerScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Framework", "components": [{"type": "FightingFramework",
    "characterSelectionScreen": 3}, {"type": "Camera", "enabled": false}]},
  {"id": 3, "name": "Selection", "active": false, "components": [{"type": "FightingScreen"}]},
  {"id": 100, "name": "Customize", "active": false, "components": [{"type": "CustomizationManager",
    "CharacterPrefabs": ["fighter_a", "fighter_b"], "SpawnPoint": 101, "mainCam": 110,
    "headCam": 111, "GlovesCam": 112, "BottomsCamera": 113, "ShoesCamera": 114,
    "ButtonsPanel": 120, "BackBtn": 121, "ChangeBtns": 122, "SelectBtn": 123, "BuyBtn": 124,
    "SelectedBtn": 125, "nocash": 126, "unlocked": 127, "customizationAnimator": "poses",
    "priceText": 128, "TitleText": 129}]},
  {"id": 101, "name": "Spawn", "parent": 100, "position": [3, 0, 0], "components": [
    {"type": "RotateFighter"}]},
  {"id": 110, "name": "MainCam", "parent": 100, "components": [{"type": "VirtualCamera"}]},
  {"id": 111, "name": "HeadCam", "parent": 100, "components": [{"type": "VirtualCamera"}]},
  {"id": 112, "name": "GlovesCam", "parent": 100, "components": [{"type": "VirtualCamera"}]},
  {"id": 113, "name": "BottomsCam", "parent": 100, "components": [{"type": "VirtualCamera"}]},
  {"id": 114, "name": "ShoesCam", "parent": 100, "components": [{"type": "VirtualCamera"}]},
  {"id": 120, "name": "Buttons", "parent": 100},
  {"id": 121, "name": "Back", "parent": 100},
  {"id": 122, "name": "Change", "parent": 100},
  {"id": 123, "name": "Select", "parent": 100, "active": false},
  {"id": 124, "name": "Buy", "parent": 100, "active": false},
  {"id": 125, "name": "Selected", "parent": 100, "active": false},
  {"id": 126, "name": "NoCash", "parent": 100, "active": false},
  {"id": 127, "name": "Unlocked", "parent": 100, "active": false},
  {"id": 128, "name": "Price", "parent": 100, "components": [{"type": "Text"}]},
  {"id": 129, "name": "Title", "parent": 100, "components": [{"type": "Text"}]}]})";

class CustomizationManagerTest : public test::GameFixture {
 protected:
  // The templates and the animator file are written before any scene is loaded, because the scene
  // refers to them by name.
  void SetUp() override {
    GameFixture::SetUp();
    WriteTemplate("fighter_a", kFighterA);
    WriteTemplate("fighter_b", kFighterB);
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "animators" / "poses.json") << kPoses;
  }
  /// Loads the scene and opens the screen on fighter `fighter`.
  void Open(int fighter) {
    ASSERT_TRUE(LoadSceneText(kCustomizationManagerScene)) << engine_->failure();
    Frames(1);
    // This must come before the activation on the next line. The scene keeps the screen inactive
    // so that a test can choose the fighter first.
    CustomizationManager::selectedCharacter = fighter;
    Find("Customize")->SetActive(true);
    Frames(1);
  }
  CustomizationManager& screen() {
    return *Find("Customize")->GetComponent<CustomizationManager>();
  }
  // Null when no model was built, for instance for a fighter that does not exist. The helpers
  // record, PieceShown and Triggers dereference it and so need a model.
  GameObject* model() { return screen().g.get(); }
  CharacterProperties& record() { return *model()->GetComponent<CharacterProperties>(); }
  bool Shown(const std::string& name) { return Find("Customize/" + name)->activeSelf(); }
  // The path is relative to the model, not to the scene, so it does not depend on where the model
  // hangs.
  bool PieceShown(const std::string& piece) {
    return model()->transform().Find(piece)->gameObject().activeSelf();
  }
  std::string Title() { return Find("Customize/Title")->GetComponent<Text>()->text(); }
  /// The controls buy, select, selected that show, as "B", "S", "D".
  std::string Controls() {
    // The letters come in a fixed order, so one string comparison checks which controls show and
    // which are hidden. An empty string means none of them shows.
    return std::string(Shown("Buy") ? "B" : "") + (Shown("Select") ? "S" : "") +
           (Shown("Selected") ? "D" : "");
  }
  int Triggers(const std::string& name) {
    return model()->GetComponent<Animator>()->TriggerCount(name);
  }
};

TEST_F(CustomizationManagerTest, OpeningBuildsTheChosenFighterOnTheTurntableInItsWornClothes) {
  // The worn piece is stored before opening, because the model reads its clothing when it starts.
  PlayerPrefs::SetInt("_hairs1", 2);
  Open(1);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->name(), "Bruno");
  EXPECT_EQ(model()->transform().parent(), &Find("Customize/Spawn")->transform());
  EXPECT_FLOAT_EQ(model()->transform().position().x, 3);
  // The turntable has to refer to the new model as well; being its parent is not enough to pass
  // this check.
  EXPECT_EQ(Find("Customize/Spawn")->GetComponent<RotateFighter>()->g.get(), model());
  EXPECT_EQ(model()->GetComponent<Animator>()->controller, "poses");
  EXPECT_TRUE(PieceShown("Hair2"));
  // The overall view, with no trigger sent at the start.
  EXPECT_EQ(screen().id, -1);
  EXPECT_EQ(Title(), "Customize your Fighter");
  EXPECT_TRUE(Shown("MainCam"));
  EXPECT_EQ(Triggers("main"), 0);
}

TEST_F(CustomizationManagerTest, EachViewSetsTheSlotTitleCameraAndPose) {
  // The action is a pointer to a member function, which lets a single loop body go through all
  // four views. The id is the slot number that the record's methods take.
  struct Case {
    void (CustomizationManager::*action)();
    int id;
    std::string title, camera, trigger;
  };
  const Case cases[] = {
      {&CustomizationManager::_headCameraView, 0, "Select Hairs", "HeadCam", "head"},
      {&CustomizationManager::_glovesCameraView, 3, "Select Gloves", "GlovesCam", "glove"},
      {&CustomizationManager::_bottomsCameraView, 2, "Select Bottoms", "BottomsCam", "bottom"},
      {&CustomizationManager::_shoesCameraView, 4, "Select Shoes", "ShoesCam", "shoes"},
  };
  Open(1);
  const std::string cameras[] = {"HeadCam", "GlovesCam", "BottomsCam", "ShoesCam"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    (screen().*c.action)();
    EXPECT_EQ(screen().id, c.id);
    // Each view is checked right after the call, without a frame in between, so the switch must be
    // immediate.
    EXPECT_EQ(Title(), c.title);
    EXPECT_TRUE(Shown(c.camera));
    EXPECT_FALSE(Shown("MainCam"));
    EXPECT_TRUE(Shown("Change"));
    EXPECT_TRUE(Shown("Back"));
    EXPECT_FALSE(Shown("Buttons"));
    // A pose is sent once per entry into its view. Every view is entered a single time in this
    // test, so the count is 1 and not a running total.
    EXPECT_EQ(Triggers(c.trigger), 1);
    // The back control: the overall view with the "main" pose, every close camera off.
    const int mains = Triggers("main");
    screen()._mainCameraView(0);
    EXPECT_EQ(screen().id, -1);
    EXPECT_EQ(Title(), "Customize your Fighter");
    EXPECT_TRUE(Shown("MainCam"));
    // All the close cameras are checked, not just the one in use, so a camera left on by another
    // view would be caught.
    for (const std::string& camera : cameras) EXPECT_FALSE(Shown(camera)) << camera;
    EXPECT_FALSE(Shown("Change"));
    EXPECT_FALSE(Shown("Back"));
    EXPECT_TRUE(Shown("Buttons"));
    EXPECT_EQ(Triggers("main"), mains + 1);
  }
  // The argument decides whether the pose is sent: 0 sent it once in each of the four passes,
  // while 1 leaves the count at 4.
  screen()._mainCameraView(1);
  EXPECT_EQ(Triggers("main"), 4);
}

TEST_F(CustomizationManagerTest, ControlsFollowTheItemStatus) {
  struct Case {
    int status;
    std::string controls;
  };
  // Each case starts from all three shown; any other status changes nothing.
  const Case cases[] = {{2, "D"}, {1, "S"}, {0, "B"}, {3, "BSD"}, {-1, "BSD"}};
  Open(1);
  screen()._headCameraView();
  // Moves the record from piece 0 to piece 1 without going through the screen, so the controls are
  // not updated and the price text must come from the calls below.
  record().Next(0);  // piece 1 of the hairs: 50 coins
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    for (const char* name : {"Buy", "Select", "Selected"})
      Find("Customize/" + std::string(name))->SetActive(true);
    screen().DoChangeBtns(c.status);
    EXPECT_EQ(Controls(), c.controls);
  }
  EXPECT_EQ(Find("Customize/Price")->GetComponent<Text>()->text(), "50");
}

TEST_F(CustomizationManagerTest, BrowsingStopsAtTheEndsAndShowsTheStatus) {
  // Piece 2 is both worn and bought. Wearing alone would not be enough for the selected control,
  // as an unowned piece reports the buy status.
  PlayerPrefs::SetInt("_hairs1", 2);
  PlayerPrefs::SetInt("U_hairs1:2", 1);
  Open(1);
  screen()._headCameraView();
  EXPECT_EQ(Controls(), "D");  // entering a view shows the worn piece's control
  screen().Next();
  EXPECT_TRUE(PieceShown("Hair3"));
  EXPECT_EQ(Controls(), "B");
  // Hair 3 costs 3 times 50.
  EXPECT_EQ(Find("Customize/Price")->GetComponent<Text>()->text(), "150");
  screen().Next();  // the last piece stays
  EXPECT_TRUE(PieceShown("Hair3"));
  EXPECT_EQ(record().hNumber, 3);
  screen().Previous();
  EXPECT_EQ(Controls(), "D");  // piece 2, bought and worn
  // Three steps back from piece 2 go to 1, then 0, and the third stays at 0.
  for (int i = 0; i < 3; ++i) screen().Previous();
  EXPECT_EQ(record().hNumber, 0);
  EXPECT_TRUE(PieceShown("Hair0"));
  // Owned but not worn: the stored worn piece is still 2, so the control offers selection.
  EXPECT_EQ(Controls(), "S");  // piece 0 is always owned
}

TEST_F(CustomizationManagerTest, EveryViewAndOpeningShowsTheControlOfItsOwnPiece) {
  // Piece 1 of the gloves is owned and piece 1 of the hairs is not. With both slots later standing
  // at index 1, a control left over from the other slot would be wrong and therefore visible.
  PlayerPrefs::SetInt("U_gloves1:1", 1);
  PlayerPrefs::SetInt("Coins", 500);
  Open(1);
  screen()._glovesCameraView();
  EXPECT_EQ(Controls(), "D");  // piece 0, worn
  screen().Next();
  EXPECT_EQ(Controls(), "S");  // piece 1, bought
  // Leaving a view keeps that slot's browsing position; the gloves are still at piece 1 when they
  // are entered again below.
  screen()._mainCameraView(0);
  screen()._headCameraView();
  EXPECT_EQ(Controls(), "D");
  screen().Next();
  EXPECT_EQ(Controls(), "B");  // hairs piece 1, not bought
  screen()._mainCameraView(0);
  screen()._glovesCameraView();
  EXPECT_EQ(Controls(), "S") << "the gloves' own piece 1, not the hairs' buy control";
  // The balance of 500 would easily cover the price of 50, so an unchanged balance shows that
  // ownership is checked before paying.
  screen().Unlock();  // a buy pressed for an owned piece all the same
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 500);
  // Leaving and opening again builds a new model, whose indexes come from the store. Browsing
  // never stored a worn glove, so the slot returns to piece 0.
  screen().Back();
  Frames(1);
  Find("Customize")->SetActive(true);
  Frames(1);
  screen()._glovesCameraView();
  EXPECT_EQ(Controls(), "D");  // a new opening starts from the worn piece
}

TEST_F(CustomizationManagerTest, ARefusedPurchaseShowsNoCashForItsTimeAndKeepsTheBuyControl) {
  Open(1);
  // The price of hair 2 is 100. A purchase needs more coins than the price, so an equal balance is
  // the largest that is still refused.
  PlayerPrefs::SetInt("Coins", 100);
  screen()._headCameraView();
  screen().Next();
  screen().Next();  // piece 2: 100 coins, exactly the balance
  ASSERT_EQ(Controls(), "B");
  screen().Unlock();
  Frames(1);
  EXPECT_TRUE(Shown("NoCash"));
  EXPECT_FALSE(Shown("Unlocked"));
  // The two waits bracket the end of the message: it is still up shortly before its time and gone
  // shortly after. A single long wait would also accept a message that vanished at once.
  RunFor(CustomizationManager::kMessageSeconds - 0.1);
  EXPECT_TRUE(Shown("NoCash"));
  RunFor(0.2);
  EXPECT_FALSE(Shown("NoCash"));
  // The message going away must not alter the controls, so the purchase can be tried again.
  EXPECT_EQ(Controls(), "B");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("U_hairs1:2", 0), 0);
}

TEST_F(CustomizationManagerTest, ABoughtPieceIsSelectableAndSelectingWearsIt) {
  Open(1);
  PlayerPrefs::SetInt("Coins", 500);
  screen()._glovesCameraView();
  screen().Next();
  screen().Unlock();
  // The result of a purchase is looked at after one frame, unlike selecting further down, which
  // shows its effect straight away.
  Frames(1);
  EXPECT_EQ(Controls(), "S");
  EXPECT_TRUE(Shown("Unlocked"));
  // Glove 1 costs 50, so 500 goes down to 450.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 450);
  EXPECT_EQ(PlayerPrefs::GetInt("U_gloves1:1", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("_gloves1", 0), 0);  // bought, not worn
  screen().Select();
  EXPECT_EQ(Controls(), "D");
  EXPECT_EQ(PlayerPrefs::GetInt("_gloves1", 0), 1);
  // Selecting does not cut the purchase message short or extend it; it ends by its own time.
  RunFor(CustomizationManager::kMessageSeconds + 0.1);
  EXPECT_FALSE(Shown("Unlocked"));
}

// Leaving has to hand control back completely: the screen is hidden, the framework's camera is
// enabled, the selection screen becomes current and the model is gone. The second opening then
// uses a different fighter, so a leftover model would show either by name or by count.
TEST_F(CustomizationManagerTest, BackReturnsToTheSelectionAndTheScreenOpensAgain) {
  Open(1);
  screen().Back();
  Frames(1);
  EXPECT_FALSE(Find("Customize")->activeSelf());
  // The scene loads this camera disabled, so its being enabled is the work of leaving the screen.
  EXPECT_TRUE(Find("Framework")->GetComponent<Camera>()->enabled());
  EXPECT_EQ(FightingFramework::Current()->currentScreen(),
            Find("Selection")->GetComponent<FightingScreen>());
  // Passing true includes inactive objects. It is needed here because a model left under the now
  // inactive screen would otherwise be missed.
  EXPECT_EQ(FindObjectsOfType<CharacterProperties>(true).size(), 0u);
  CustomizationManager::selectedCharacter = 0;
  Find("Customize")->SetActive(true);
  Frames(1);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->name(), "Ayla");
  // One record means that the second opening added a single model and brought no earlier one back.
  EXPECT_EQ(FindObjectsOfType<CharacterProperties>(true).size(), 1u);
}

// The two templates cover fighters 0 and 1, so 7 yields no model. The views and buttons remain
// callable and must then leave the purchase controls and the message hidden.
TEST_F(CustomizationManagerTest, WithoutAModelTheControlsDoNothing) {
  Open(7);  // no such fighter
  EXPECT_EQ(model(), nullptr);
  // The count is taken before any control is used, so it covers the opening itself: one report,
  // not one a frame.
  EXPECT_EQ(log_.Count("no fighter model for CharacterId 7"), 1);
  screen()._headCameraView();
  screen().Next();
  screen().Select();
  screen().Unlock();
  Frames(1);
  EXPECT_EQ(Controls(), "");
  EXPECT_FALSE(Shown("NoCash"));
}

}  // namespace
}  // namespace rb
