/*
 * Drives the experience panel through a small scene and the stored preferences: a test writes "Xp"
 * and "XpLevel", shows the panel, then reads its texts, its bar and the values written back.
 * Showing is what turns stored experience into levels, so the preferences have to be set before
 * the panel is loaded or made active again. The store outlives both scene and engine, which is how
 * the tests tell a rank already announced from a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/career/ExperienceManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The player panel, shown, with its texts, bar and (hidden) announcement.
constexpr const char* kPanelScene = R"({"objects": [
  {"id": 1, "name": "Panel", "components": [{"type": "ExperienceManager", "xpText": 2,
    "xpNeededText": 3, "xpLevelText": 4, "levelText": 5, "xpFillBar": 6, "RankAchieved": 7}]},
  {"id": 2, "name": "Xp", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 3, "name": "Needed", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 4, "name": "Rank", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 5, "name": "Level", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 6, "name": "Bar", "parent": 1, "components": [{"type": "Image", "imageType": "Filled"}]},
  {"id": 7, "name": "RankAchieved", "parent": 1, "active": false}
]})";

class ExperienceManagerTest : public test::GameFixture {
 protected:
  // Loads the scene afresh over whatever the store holds, then runs one frame so the panel has
  // taken the values in before a test reads them. A test may call it repeatedly; the preferences
  // carry over.
  void Show() {
    ASSERT_TRUE(LoadSceneText(kPanelScene));
    Frames(1);
  }
  std::string TextOf(const char* path) { return Find(path)->GetComponent<Text>()->text(); }
  bool Announced() { return Find("Panel/RankAchieved")->activeSelf(); }
};

// Level 1 takes 100 of the 300 and level 2 takes 150 of the remaining 200, which leaves 50 at
// level 3, where 200 are needed.
TEST_F(ExperienceManagerTest, ThreeHundredAtLevelOneBecomesLevelThreeWithFiftyOfTwoHundred) {
  PlayerPrefs::SetInt("Xp", 300);
  Show();
  EXPECT_EQ(PlayerPrefs::GetInt("XpLevel", 1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Xp", 0), 50);
  // The new level and the remainder must already be saved, not just set in memory.
  EXPECT_FALSE(store_->hasPendingWrites());
  EXPECT_EQ(TextOf("Panel/Xp"), "50");
  EXPECT_EQ(TextOf("Panel/Needed"), "200");
  EXPECT_EQ(TextOf("Panel/Level"), "Level 3");
  EXPECT_EQ(TextOf("Panel/Rank"), "Bronze 2");
  // The bar grows a hundredth a frame up to a quarter.
  Frames(40);
  // 50 of 200 is 0.25, about 25 steps of 0.01, so 40 frames are enough. The tolerance is a little
  // over one step.
  EXPECT_NEAR(Find("Panel/Bar")->GetComponent<Image>()->fillAmount(), 0.25f, 0.011f);
}

// The cases sit on the borders between ranks, such as 9 to 10 and 17 to 18. Levels below 1 or
// above 22 have an empty name.
TEST_F(ExperienceManagerTest, RanksByLevel) {
  const struct {
    int level;
    const char* rank;
  } cases[] = {{1, "Unranked"},   {2, "Bronze 1"},  {9, "Silver 4"},      {10, "Gold 1"},
               {17, "Diamond 4"}, {18, "Master 1"}, {22, "Challenger 1"}, {23, ""},
               {0, ""},           {-4, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExperienceManager::RankName(c.level), c.rank) << "level " << c.level;
  }
  EXPECT_EQ(ExperienceManager::XpNeededFor(1), 100);
  // Fits 100 for level 1 plus 50 for each level after it: 100 + 9 * 50 = 550.
  EXPECT_EQ(ExperienceManager::XpNeededFor(10), 550);
}

TEST_F(ExperienceManagerTest, PanelShowsTheRankOfLevelsOneTwoNineTwentyTwoAndTwentyThree) {
  const struct {
    int level;
    const char* rank;
    bool announced;
  } cases[] = {{1, "Unranked", false},
               {2, "Bronze 1", true},
               {9, "Silver 4", true},
               {22, "Challenger 1", true},
               {23, "", false}};
  // The store is shared by the cases, but their ranks differ, so an earlier announcement does not
  // silence a later one. Zero experience keeps the level as set.
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("XpLevel", c.level);
    PlayerPrefs::SetInt("Xp", 0);
    Show();
    EXPECT_EQ(TextOf("Panel/Rank"), c.rank) << "level " << c.level;
    EXPECT_EQ(Announced(), c.announced) << "level " << c.level;
  }
}

TEST_F(ExperienceManagerTest, EachRankIsAnnouncedOnceAcrossARestart) {
  PlayerPrefs::SetInt("Xp", 100);
  Show();
  EXPECT_EQ(TextOf("Panel/Rank"), "Bronze 1");
  EXPECT_TRUE(Announced());
  EXPECT_EQ(PlayerPrefs::GetInt("Bronze 1", 0), 2);
  // Shown again in the same run: no announcement, not even the one left up from before.
  Find("Panel")->SetActive(false);
  Find("Panel")->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Announced());
  // A new engine on the same store, as after a restart.
  engine_.reset();
  Engine::Options options;
  options.contentDir = contentDir_;
  options.registry = &registry_;
  options.store = store_.get();
  engine_ = std::make_unique<Engine>(std::move(options));
  Show();
  EXPECT_EQ(TextOf("Panel/Rank"), "Bronze 1");
  EXPECT_FALSE(Announced());
  // The next rank is announced the first time it is reached.
  PlayerPrefs::SetInt("Xp", 150);
  Show();
  EXPECT_EQ(TextOf("Panel/Rank"), "Bronze 2");
  EXPECT_TRUE(Announced());
}

TEST_F(ExperienceManagerTest, ExperienceAddedWhileHiddenCountsAtTheNextShowing) {
  Show();
  EXPECT_EQ(TextOf("Panel/Level"), "Level 1");
  EXPECT_EQ(TextOf("Panel/Needed"), "100");
  Find("Panel")->SetActive(false);
  PlayerPrefs::SetInt("Xp", 120);  // a reward paid while the panel was away
  Find("Panel")->SetActive(true);
  Frames(1);
  EXPECT_EQ(TextOf("Panel/Level"), "Level 2");
  EXPECT_EQ(TextOf("Panel/Xp"), "20");
}

// The 30 stay below the 100 that level 1 needs, so the level shown comes from the correction
// alone.
TEST_F(ExperienceManagerTest, AStoredLevelBelowOneIsReadAsOneWithALine) {
  PlayerPrefs::SetInt("XpLevel", -7);
  PlayerPrefs::SetInt("Xp", 30);
  Show();
  EXPECT_EQ(TextOf("Panel/Level"), "Level 1");
  EXPECT_EQ(TextOf("Panel/Rank"), "Unranked");
  EXPECT_EQ(log_.Count("stored level -7 is out of range"), 1);
}

}  // namespace
}  // namespace rb
