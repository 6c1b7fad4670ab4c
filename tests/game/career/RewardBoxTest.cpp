#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "game/career/RewardBox.h"
#include "game/core/CurrencyManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A wallet with its label, and the chest (closed) with its cards, count, total and OK button.
constexpr const char* kChestScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Coins", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 2}]},
  {"id": 10, "name": "Chest", "active": false, "components": [{"type": "RewardBox",
    "CoinsCard": 11, "XpCard": 12, "cardsFoundText": 13, "TotalCashText": 14, "OkBtn": 15}]},
  {"id": 11, "name": "CoinsCard", "parent": 10, "active": false},
  {"id": 12, "name": "XpCard", "parent": 10, "active": false},
  {"id": 13, "name": "Count", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 14, "name": "Total", "parent": 10, "components": [{"type": "Text"}]},
  {"id": 15, "name": "Ok", "parent": 10, "active": false}
]})";

class RewardBoxTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(kChestScene));
    Frames(1);
  }
  RewardBox& chest() { return *Find("Chest")->GetComponent<RewardBox>(); }
  std::string TextOf(const char* path) { return Find(path)->GetComponent<Text>()->text(); }
  // Opens the chest as the calendar and the missions do: switched on, then kind and amount.
  void Open(int kind, int amount) {
    Find("Chest")->SetActive(true);
    chest().mRewardType = kind;
    chest().Cashtogive = amount;
  }
  // Runs frames until OK shows (at most `limit`), noting every new number the count shows while
  // the count is on screen, and whether the store was saved before the balance changed.
  std::vector<std::string> CountUntilOk(int limit = 400) {
    std::vector<std::string> shown;
    for (int n = 0; n < limit && !Find("Chest/Ok")->activeSelf(); ++n) {
      Frames(1);
      const std::string now = TextOf("Chest/Count");
      if (Find("Chest/Count")->activeSelf() && !now.empty() &&
          (shown.empty() || shown.back() != now)) {
        shown.push_back(now);
      }
    }
    return shown;
  }
};

TEST_F(RewardBoxTest, CountsTwelveThousandInShrinkingStepsAndSavesOnceAtTheEnd) {
  PlayerPrefs::SetInt("Coins", 500);  // left unsaved: the chest's one save flushes it
  Open(RewardBox::kCoins, 12000);
  std::vector<std::string> shown;
  bool savedEarly = false;
  for (int n = 0; n < 400 && !Find("Chest/Ok")->activeSelf(); ++n) {
    Frames(1);
    const std::string now = TextOf("Chest/Count");
    if (Find("Chest/Count")->activeSelf() && !now.empty() &&
        (shown.empty() || shown.back() != now)) {
      shown.push_back(now);
    }
    if (PlayerPrefs::GetInt("Coins", 0) == 500 && !store_->hasPendingWrites()) savedEarly = true;
  }
  std::vector<std::string> expected;
  auto run = [&](int from, int to, int step) {
    for (int k = from; k < to; k += step) expected.push_back(std::to_string(k));
  };
  run(0, 7000, 1000);
  run(7000, 10000, 500);
  run(10000, 11000, 100);
  run(11000, 11500, 50);
  run(11500, 11900, 20);
  run(11900, 11990, 10);
  run(11990, 12001, 1);
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(savedEarly);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 12500);
  EXPECT_EQ(TextOf("Coins"), "12500");  // the wallet's label follows the payment
  EXPECT_EQ(TextOf("Chest/Total"), "12500");
  EXPECT_FALSE(store_->hasPendingWrites());
  // Nothing else is saved after it: a later write stays pending through OK and closing.
  PlayerPrefs::SetInt("probe", 1);
  Frames(10);
  chest().OK();
  Frames(1);
  EXPECT_TRUE(store_->hasPendingWrites());
  EXPECT_FALSE(Find("Chest")->activeSelf());
}

TEST_F(RewardBoxTest, SevenCountsEveryNumberAndZeroPaysNothing) {
  Open(RewardBox::kCoins, 7);
  EXPECT_EQ(CountUntilOk(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 107);
  chest().OK();
  Frames(1);
  Open(RewardBox::kCoins, 0);
  EXPECT_EQ(CountUntilOk(), std::vector<std::string>{"0"});
  EXPECT_TRUE(Find("Chest/Ok")->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 107);
}

TEST_F(RewardBoxTest, KindTwoHidesOkAndTheCoinCardAndPaysNothing) {
  Open(2, 500);
  Frames(200);
  EXPECT_FALSE(Find("Chest/Ok")->activeSelf());
  EXPECT_FALSE(Find("Chest/CoinsCard")->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("Xp"));
}

TEST_F(RewardBoxTest, ExperienceGoesIntoXpAndLeavesTheCoinTotalAlone) {
  PlayerPrefs::SetInt("Xp", 40);
  Find("Chest/Total")->GetComponent<Text>()->SetText("untouched");
  Open(RewardBox::kXp, 60);
  CountUntilOk();
  EXPECT_EQ(PlayerPrefs::GetInt("Xp", 0), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 100);
  EXPECT_EQ(TextOf("Chest/Total"), "untouched");
  EXPECT_TRUE(Find("Chest/XpCard")->activeSelf());
  // A coin reward after it shows the coin card only, not the experience card left from before.
  chest().OK();
  Frames(1);
  Open(RewardBox::kCoins, 5);
  CountUntilOk();
  EXPECT_TRUE(Find("Chest/CoinsCard")->activeSelf());
  EXPECT_FALSE(Find("Chest/XpCard")->activeSelf());
}

TEST_F(RewardBoxTest, ClosedWhileCountingPaysAtOnce) {
  // The calendar and the missions mark their reward as taken when they open the chest, so a
  // chest that goes away mid-count must not lose it.
  Open(RewardBox::kCoins, 3000);
  Frames(20);
  ASSERT_FALSE(Find("Chest/Ok")->activeSelf());
  ASSERT_EQ(PlayerPrefs::GetInt("Coins", 0), 100);
  Find("Chest")->SetActive(false);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 3100);
  EXPECT_FALSE(store_->hasPendingWrites());
  Frames(200);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 3100);
}

}  // namespace
}  // namespace rb
