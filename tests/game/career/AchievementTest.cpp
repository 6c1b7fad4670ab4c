/*
 * Checks one mission row from the opening of its box to the payout of its reward. The tests that
 * need a victory count store it first, then open the hidden box through the badge's component, and
 * then read the row's texts, button, outline and fill bar. Row, chest and badge share the stored
 * preferences: claiming marks the mission under a key made from its id, the chest adds the reward,
 * and the badge counts the marked keys. Since the bar and the payout take time, tests run the
 * engine for a while before checking them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include "game/career/Achievement.h"
#include "game/career/AchievementNotification.h"
#include "game/career/RewardBox.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The achievements box (hidden) with one mission row, the claimed badge, and the chest.
std::string BoxScene(int goal, const char* reward) {
  // The goal and the reward type are spliced in unescaped, so `reward` must be text that can stand
  // inside JSON quotes. The row's id 4 and its count of 250 are fixed; the key "Achievement4" and
  // the text "+250" in the tests come from them.
  return std::string(R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Badge", "components": [{"type": "AchievementNotification",
    "AchievementBox": 3, "notificationText": 2, "TotalAchievements": 10}, {"type": "Text"}]},
  {"id": 3, "name": "Box", "active": false},
  {"id": 10, "name": "Row", "parent": 3, "components": [{"type": "Outline"}, {"type": "Achievement",
    "Achievmentid": 4, "mAchievementType": "win", "maxAchievements": )") +
         std::to_string(goal) + R"(, "mRewardType": ")" + reward + R"(", "rewardCount": 250,
    "rewardnameText": 11, "MissionObjectiveText": 12, "RemainingText": 13, "RewardText": 14,
    "TargetText": 15, "MissionNumberText": 16, "FillBar": 17, "ClaimBtn": 18, "tick": 19,
    "TargetImg": 17, "WinImg": "icon_win", "normalColor": [0, 0, 0, 0],
    "highlightColor": [1, 1, 0, 1], "_Rewardbox": 30}]},
  {"id": 11, "name": "Kind", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 12, "name": "Objective", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 13, "name": "Remaining", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 14, "name": "Reward", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 15, "name": "Goal", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 16, "name": "Number", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 17, "name": "Bar", "parent": 10, "components": [{"type": "Image", "imageType": "Filled"}]},
  {"id": 18, "name": "Claim", "parent": 10, "components": [{"type": "Button"}]},
  {"id": 19, "name": "Tick", "parent": 10, "active": false},
  {"id": 30, "name": "Chest", "active": false, "components": [{"type": "RewardBox", "OkBtn": 31}]},
  {"id": 31, "name": "Ok", "parent": 30, "active": false}
]})";
}

class AchievementTest : public test::GameFixture {
 protected:
  // Returns void because ASSERT_TRUE needs to return from the function it fails in. Victories are
  // stored before this call, so the row finds them when its box is first shown.
  void Open(int goal, const char* reward = "coins") {
    ASSERT_TRUE(LoadSceneText(BoxScene(goal, reward)));
    Frames(1);
    Find("Badge")->GetComponent<AchievementNotification>()->OpenAchievemnts();
    Frames(1);
  }
  // Looked up on each call, because a second Open loads the scene again and a reference kept from
  // the first would point at the old row.
  Achievement& row() { return *Find("Box/Row")->GetComponent<Achievement>(); }
  std::string TextOf(const char* path) { return Find(path)->GetComponent<Text>()->text(); }
  bool ClaimInteractable() { return Find("Box/Row/Claim")->GetComponent<Button>()->interactable; }
  float Fill() { return Find("Box/Row/Bar")->GetComponent<Image>()->fillAmount(); }
};

TEST_F(AchievementTest, GoalFiveWithSevenVictoriesIsClaimableAtFiveOfFive) {
  PlayerPrefs::SetInt("Victories", 7);
  Open(5);
  EXPECT_EQ(TextOf("Box/Row/Objective"), "Win 5 Battles");
  EXPECT_EQ(TextOf("Box/Row/Number"), "Mission # 5");
  // Progress is capped at the goal: seven victories against a goal of 5 read "5 / 5", not "7 / 5".
  EXPECT_EQ(TextOf("Box/Row/Remaining"), "5 / 5");
  EXPECT_EQ(TextOf("Box/Row/Reward"), "+250");
  EXPECT_EQ(TextOf("Box/Row/Kind"), "CASH");
  EXPECT_EQ(TextOf("Box/Row/Goal"), "5");
  EXPECT_TRUE(row().available);
  EXPECT_TRUE(ClaimInteractable());
  // This is the scene's highlightColor; its normalColor is [0, 0, 0, 0], so the outline tells a
  // claimable row from the others.
  EXPECT_EQ(Find("Box/Row")->GetComponent<Outline>()->effectColor, (Color{1, 1, 0, 1}));
  // The bar fills gradually, so it gets 2.2 s before it is expected to be full.
  RunFor(2.2);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(AchievementTest, InProgressShowsTheClaimControlNotInteractable) {
  PlayerPrefs::SetInt("Victories", 2);
  Open(10, "xp");
  EXPECT_EQ(TextOf("Box/Row/Remaining"), "2 / 10");
  EXPECT_EQ(TextOf("Box/Row/Kind"), "XP");
  EXPECT_TRUE(Find("Box/Row/Claim")->activeSelf());
  EXPECT_FALSE(ClaimInteractable());
  EXPECT_FALSE(row().available);
  RunFor(1);
  // Two victories of ten give 0.2; the tolerance accepts a bar that stops about a hundredth to
  // either side.
  EXPECT_NEAR(Fill(), 0.2f, 0.011f);
  row().Claim();  // not claimable: nothing is paid or marked
  EXPECT_FALSE(PlayerPrefs::HasKey("Achievement4"));
  EXPECT_FALSE(Find("Chest")->activeSelf());
}

TEST_F(AchievementTest, ClaimPaysThroughTheChestOnceAndTheMissionIsDoneForGood) {
  PlayerPrefs::SetInt("Victories", 1);
  Open(1, "xp");
  row().Claim();
  row().Claim();  // a second press before anything refreshed
  EXPECT_EQ(PlayerPrefs::GetInt("Achievement4", 0), 1);
  // The claim must be written out by the time Claim returns, while the payout through the chest is
  // still running.
  EXPECT_FALSE(store_->hasPendingWrites());
  EXPECT_TRUE(Find("Chest")->activeSelf());
  EXPECT_EQ(Find("Chest")->GetComponent<RewardBox>()->mRewardType, RewardBox::kXp);
  EXPECT_FALSE(Find("Box/Row/Claim")->activeSelf());
  EXPECT_TRUE(Find("Box/Row/Tick")->activeSelf());
  EXPECT_TRUE(row().completed);
  RunFor(3);
  // One payout is 250; if the second press had counted, this would be 500.
  EXPECT_EQ(PlayerPrefs::GetInt("Xp", 0), 250);
  // Shown again with many more victories: still done.
  PlayerPrefs::SetInt("Victories", 40);
  // The scene is built afresh, so the done state can only come from the stored key. With 40
  // victories against a goal of 1 the row would otherwise be claimable again.
  Open(1, "xp");
  EXPECT_FALSE(Find("Box/Row/Claim")->activeSelf());
  EXPECT_TRUE(Find("Box/Row/Tick")->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Xp", 0), 250);
}

TEST_F(AchievementTest, GoalZeroIsClaimableAtOnceWithNothingToFill) {
  Open(0);
  EXPECT_EQ(TextOf("Box/Row/Remaining"), "0 / 0");
  EXPECT_TRUE(row().available);
  // Zero victories meet a goal of zero, but 0 / 0 is no usable ratio. The bar has to stay at 0
  // instead of taking a NaN or jumping to full.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(AchievementTest, TheBadgeCountsClaimedMissionsEveryFifthStep) {
  Open(5);
  // Ids count from 0, so the ten missions use keys 0 to 9. Three of them are marked here, and the
  // key for 10 must not raise the count to 4.
  for (int id : {0, 3, 9}) PlayerPrefs::SetInt(Achievement::ClaimKey(id), 1);
  PlayerPrefs::SetInt("Achievement10", 1);  // past the box's ten missions
  RunFor(0.1);                              // five physics steps
  EXPECT_EQ(TextOf("Badge"), "3 / 10");
}

}  // namespace
}  // namespace rb
