/*
 * Checks the settings that AppController keeps in PlayerPrefs, and how LoadQuality turns the
 * stored quality choice into an engine level. A table of member pointers lets the same checks run
 * over each property: the getter reads the store and refreshes a cache field, the setter writes
 * both and commits to disk. The controller publishes itself in a static Instance and survives
 * scene loads. LoadQuality takes its indices from that published controller, even when it is
 * called on another one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"

#include "game/core/AppController.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

/// One settings property: its key, read default, accessors and cache field.
struct Property {
  const char* key;
  int readDefault;
  int (AppController::*get)();
  void (AppController::*set)(int);
  int AppController::*cache;
};

// The read defaults hold for a controller whose scene sets no fields. Coins is the one a scene can
// change, through DefaultCoins.
const std::vector<Property> kProperties = {
    {"Coins", 500, &AppController::Coins, &AppController::SetCoins, &AppController::coins},
    {"HighScore", 0, &AppController::HighScore, &AppController::SetHighScore,
     &AppController::highScore},
    {"SelectedVehicle", 1, &AppController::SelectedVehicle, &AppController::SetSelectedVehicle,
     &AppController::selectedVehicle},
    {"SelectedCharacter", 1, &AppController::SelectedCharacter,
     &AppController::SetSelectedCharacter, &AppController::selectedCharacter},
    {"SelectedWeapon", 1, &AppController::SelectedWeapon, &AppController::SetSelectedWeapon,
     &AppController::selectedWeapon},
    {"SelectedLevel", 1, &AppController::SelectedLevel, &AppController::SetSelectedLevel,
     &AppController::selectedLevel},
    {"UnlockedLevels", 1, &AppController::UnlockedLevels, &AppController::SetUnlockedLevels,
     &AppController::unlockedLevels},
    {"Quality", 3, &AppController::Quality, &AppController::SetQuality, &AppController::quality},
    {"MasterVol", 0, &AppController::MasterVol, &AppController::SetMasterVol,
     &AppController::masterVol},
    {"MusicVol", 0, &AppController::MusicVol, &AppController::SetMusicVol,
     &AppController::musicVol},
    {"SfxVol", 0, &AppController::SfxVol, &AppController::SetSfxVol, &AppController::sfxVol},
};

class AppControllerTest : public test::GameFixture {
 protected:
  // The fields argument is raw JSON placed after the type, such as "DefaultCoins": 250, and the
  // comma is added only when there is something to follow it. The returned reference is to the
  // instance published at that moment, and a later load can publish a different one.
  AppController& LoadController(const std::string& fields = "", const std::string& scene = "test") {
    std::string comma = fields.empty() ? "" : ", ";
    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "App", "components": [
      {"type": "AppController")" + comma +
                                  fields + "}]}]}",
                              scene));
    return *AppController::Instance;
  }
};

TEST_F(AppControllerTest, EmptyStoreReadsEveryDefaultAndCachesIt) {
  AppController& app = LoadController();
  for (const Property& p : kProperties) {
    // No property has -99 as its default, so the getter must overwrite the cache for the check
    // below to pass.
    app.*p.cache = -99;
    EXPECT_EQ((app.*p.get)(), p.readDefault) << p.key;
    EXPECT_EQ(app.*p.cache, p.readDefault) << p.key;
    EXPECT_FALSE(PlayerPrefs::HasKey(p.key)) << p.key << ": a read writes nothing";
  }
}

TEST_F(AppControllerTest, EveryWriteReadsBackAndIsOnDiskAtOnce) {
  // The fixture's usual store is swapped for one backed by files, before the controller is
  // created, so that commits can be observed from outside.
  auto disk = PrefsStore::Open(contentDir_ / "data");
  PlayerPrefs::Use(disk.get());
  AppController& app = LoadController();
  // The value rises by one per property, from 40 to 50. Two properties that shared a key or a
  // cache field by mistake would then disagree.
  int value = 40;
  for (const Property& p : kProperties) {
    (app.*p.set)(value);
    EXPECT_EQ(app.*p.cache, value) << p.key;
    EXPECT_EQ((app.*p.get)(), value) << p.key;
    // A second connection sees only what has been committed.
    EXPECT_EQ(PrefsStore::Open(contentDir_ / "data")->GetInt(p.key, -1), value) << p.key;
    ++value;
  }
  // PlayerPrefs was given a plain pointer, so it must go back to the fixture's store before disk
  // is destroyed at the end of the test.
  PlayerPrefs::Use(store_.get());
}

// The scene's DefaultCoins replaces the usual 500 while the key is absent. Once a balance is
// stored, even a smaller one such as 7, the default no longer matters.
TEST_F(AppControllerTest, CoinsDefaultFollowsTheEditorsDefaultCoins) {
  AppController& app = LoadController(R"("DefaultCoins": 250)");
  EXPECT_EQ(AppController::DC, 250);
  EXPECT_EQ(app.Coins(), 250);
  store_->SetInt("Coins", 7);
  EXPECT_EQ(app.Coins(), 7);
}

TEST_F(AppControllerTest, LinksInEffectAreTheAndroidOnes) {
  AppController& app = LoadController(
      R"("RateUsAndroid": "market://rate", "RateUsIphone": "itms://rate",
         "MoreGamesAndroid": "market://more", "MoreGamesIphone": "itms://more")");
  EXPECT_EQ(app.RateUs, "market://rate");
  EXPECT_EQ(app.MoreGames, "market://more");
}

// The second scene is empty, so an Instance that still names App can only be the object from the
// first load.
TEST_F(AppControllerTest, ControllerSurvivesASceneLoad) {
  LoadController();
  ASSERT_TRUE(LoadSceneText(R"({"objects": []})", "other"));
  Frames(1);
  ASSERT_TRUE(AppController::Instance);
  EXPECT_EQ(AppController::Instance->gameObject().name(), "App");
}

struct QualityCase {
  int stored;  // 0 means the key is absent
  // Decides whether the key is written at all. This lets a stored 0 be tested as a value of its
  // own, apart from a key that does not exist.
  bool present;
  int level;
  bool expensive;
};

class LoadQualityTest : public AppControllerTest,
                        public ::testing::WithParamInterface<QualityCase> {};

TEST_P(LoadQualityTest, StoredChoiceSelectsTheIndexOfThePublishedController) {
  // The first controller's indices are never used: the second one is published last.
  LoadController(R"("LowIndex": 0, "MedIndex": 0, "HighIndex": 0)", "first");
  // The reference stays usable after the second load because the controller outlives its scene.
  AppController& first = *AppController::Instance;
  LoadController(R"("LowIndex": 2, "MedIndex": 3, "HighIndex": 4)", "second");
  ASSERT_NE(AppController::Instance.get(), &first);
  if (GetParam().present) store_->SetInt("Quality", GetParam().stored);
  // Starts from level 5, which no case expects, and from the opposite of the expected flag. Both
  // results must therefore come from LoadQuality and not from the starting state.
  engine_->quality().Set(5, !GetParam().expensive);

  // Called on the first controller, whose indices are all 0, yet the expected levels are the
  // second one's 2, 3 and 4. The cached choice, by contrast, is stored in the controller that was
  // called.
  first.LoadQuality();
  EXPECT_EQ(engine_->quality().level(), GetParam().level);
  EXPECT_EQ(engine_->quality().expensiveChangesApplied(), GetParam().expensive);
  EXPECT_EQ(first.quality, GetParam().present ? GetParam().stored : 3);
}

// A stored 1 selects LowIndex and 2 selects MedIndex, the latter without the expensive changes.
// Everything else, including 0, 4, -1 and a missing key, ends at HighIndex.
INSTANTIATE_TEST_SUITE_P(
    Choices, LoadQualityTest,
    ::testing::Values(QualityCase{1, true, 2, true}, QualityCase{2, true, 3, false},
                      QualityCase{3, true, 4, true}, QualityCase{0, true, 4, true},
                      QualityCase{4, true, 4, true}, QualityCase{-1, true, 4, true},
                      QualityCase{0, false, 4, true}));

TEST_F(AppControllerTest, LoadQualityWithoutAPublishedControllerLogsAndKeepsTheLevel) {
  AppController& app = LoadController();
  // Clears just the published reference. The component itself still lives in the scene, so calling
  // it through app remains valid.
  AppController::Instance.reset();
  engine_->quality().Set(2, true);
  app.LoadQuality();
  EXPECT_EQ(engine_->quality().level(), 2);
  EXPECT_TRUE(log_.Contains("LoadQuality needs a published AppController"));
}

}  // namespace
}  // namespace rb
