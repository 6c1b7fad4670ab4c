/*
 * Exercises the game's scene-level components inside loaded scenes: wallet and labels, quality
 * adaptation, stored settings, the event bus, the spawner and the rage button. Each test loads a
 * small JSON scene, advances frames and then looks at public state, stored values or the log.
 * Wallet changes and label activation take effect within the call, while the quality, key and
 * meter checks need frames to pass first. The quality tests also count on the fixture's frame time
 * of 0.02 s, since it fixes both when a decision falls and which average it sees.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"

#include "game/core/AdaptQuality.h"
#include "game/core/AppController.h"
#include "game/core/CurrencyManager.h"
#include "game/core/CurrencyUi.h"
#include "game/core/TestSpawner.h"
#include "game/effects/vossel.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class ShellTest : public test::GameFixture {};

TEST_F(ShellTest, WalletWritesDefaultAndLabelsFollowChanges) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 2, "name": "A", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 2}]},
    {"id": 3, "name": "B", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 3}]}
  ]})"));
  Frames(1);
  auto text = [&](const char* path) { return Find(path)->GetComponent<Text>()->text(); };
  // The fallback of -1 shows that 100 was really written to the store and is not just what a
  // reader assumes.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 100);
  EXPECT_EQ(text("A"), "100");
  CurrencyManager& wallet = *CurrencyManager::instance;
  wallet.SubtractCoins(100);
  EXPECT_EQ(text("B"), "0");
  wallet.SubtractCoins(1);
  EXPECT_TRUE(log_.Contains("'dont have enough coins"));
  EXPECT_EQ(wallet.GetCoins(), 0);
  // B is inactive while the balance goes from 0 to 30, so it misses that event and has to read the
  // balance itself when it is switched on again.
  Find("B")->SetActive(false);
  wallet.AddCoins(30);
  Find("B")->SetActive(true);
  EXPECT_EQ(text("A"), "30");
  EXPECT_EQ(text("B"), "30") << "a re-activated label shows the balance of now";
  Find("B")->SetActive(false);
  PlayerPrefs::SetInt("Coins", 45);  // written behind the wallet's back, raising nothing
  Find("B")->SetActive(true);
  EXPECT_EQ(text("B"), "45");
  EXPECT_EQ(text("A"), "30") << "an active label waits for the change event";
  wallet.AddCoins(0);
  EXPECT_EQ(text("A"), "45") << "adding 0 still raises the event";
}

TEST_F(ShellTest, SecondWalletDestroysItselfButStillWritesTheDefault) {
  ASSERT_TRUE(LoadSceneText(
      R"({"objects": [{"id": 1, "name": "W1", "components": [{"type": "CurrencyManager"}]}]})",
      "a"));
  // Kept so that the check below compares identity: the second wallet must not take over the
  // instance.
  Ref<CurrencyManager> first = CurrencyManager::instance;
  store_->SetInt("Other", 0);
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "W2", "components": [
    {"type": "CurrencyManager", "_coinsPref": "Gems", "_coinsDefaultValue": 7}]}]})",
                            "b"));
  // Gives the second wallet a frame to finish removing itself before Find looks for its object.
  Frames(1);
  EXPECT_EQ(CurrencyManager::instance, first);
  EXPECT_EQ(Find("W2"), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("Gems", -1), 7);
}

// A planted mean frame rate and the quality level that the decision must pick for it.
struct Band {
  float average;
  int expectedLevel;
};

class AdaptQualityBands : public ShellTest, public ::testing::WithParamInterface<Band> {};

TEST_P(AdaptQualityBands, DecisionFollowsStrictBands) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "AdaptQuality", "interval": 5, "MaxLowFPS": 20, "MaxMedFPS": 40}]}
  ]})"));
  Frames(1);
  auto* q = AdaptQuality::instance->GetComponent<AdaptQuality>();
  // Level 0 is none of the expected results, so a decision that did not happen cannot pass.
  engine_->quality().Set(0, true);
  // The first decision falls at about 1.02 s of game time. One frame plus 0.96 s stops just short
  // of it, and the 0.1 s further down crosses it.
  RunFor(0.96);
  // A mean over very many frames: the frames left before the decision cannot move it.
  q->currentAverageFps = GetParam().average;
  // One more 50 fps frame would move a mean of 19.9 by about 30 / 1,000,000,000, far less than a
  // float can show at that size. With a small count the same frame could push 19.9 over the limit
  // of 20.
  q->numberOfDataPoints = 1'000'000'000;
  RunFor(0.1);
  EXPECT_EQ(engine_->quality().level(), GetParam().expectedLevel);
}

// Takes both limits from both sides. With 20 and 40 as the limits, 19.9 gives level 1, 20.0 and
// 39.9 give 3, and 40.0 gives 5, so a limit belongs to the band above it.
INSTANTIATE_TEST_SUITE_P(Table, AdaptQualityBands,
                         ::testing::Values(Band{19.9f, 1}, Band{20.0f, 3}, Band{39.9f, 3},
                                           Band{40.0f, 5}));

TEST_F(ShellTest, AdaptQualityDecidesEveryIntervalOnTheLastSecond) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "AdaptQuality", "interval": 5, "MaxLowFPS": 20, "MaxMedFPS": 40}]}
  ]})"));
  std::vector<double> decisions;
  int switches = engine_->quality().switchCount();
  // 650 frames of 0.02 s make 13 s: room for the decisions near 1, 6 and 11 s, but not for a
  // fourth near 16 s.
  for (int frame = 0; frame < 650; ++frame) {
    Frames(1);
    // Watches the switch count, not the level, because choosing level 5 again leaves the level as
    // it was.
    if (engine_->quality().switchCount() != switches) {
      switches = engine_->quality().switchCount();
      decisions.push_back(engine_->time().gameTime);
    }
  }
  ASSERT_EQ(decisions.size(), 3u);
  EXPECT_NEAR(decisions[0], 1.02, 0.03);
  EXPECT_NEAR(decisions[1], 6.02, 0.03);
  EXPECT_NEAR(decisions[2], 11.02, 0.03);
  EXPECT_EQ(engine_->quality().level(), 5) << "50 fps frames are high quality";
}

TEST_F(ShellTest, SettingsPropertiesDefaultsAndQualityChoice) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "App", "components": [
    {"type": "AppController", "RateUsAndroid": "a", "RateUsIphone": "i"}]}]})"));
  AppController& app = *AppController::Instance;
  // Nothing is stored yet, so these are the controller's own fallbacks. Its 500 coins are separate
  // from the wallet's default of 100, which no wallet in this scene has written.
  EXPECT_EQ(app.Coins(), 500);
  EXPECT_EQ(app.Quality(), 3);
  EXPECT_EQ(app.SelectedLevel(), 1);
  EXPECT_EQ(app.MusicVol(), 0);
  EXPECT_EQ(app.RateUs, "a");
  // Stored choices 0, 4 and -1 must lead to the same level as 3. The level is put back to 0 in
  // each round, so the 5 has to come from that round's LoadQuality.
  for (int stored : {0, 3, 4, -1}) {
    app.SetQuality(stored);
    engine_->quality().Set(0, false);
    app.LoadQuality();
    EXPECT_EQ(engine_->quality().level(), 5) << stored;
  }
  app.SetQuality(2);
  app.LoadQuality();
  EXPECT_EQ(engine_->quality().level(), 3);
  // LoadQuality is expected to change the level without asking for the expensive changes.
  EXPECT_FALSE(engine_->quality().expensiveChangesApplied());
}

TEST_F(ShellTest, EventBusRunsListenersInOrderAndSpawnerNumbersCopies) {
  WriteTemplate("Block", R"({"objects": [{"id": 1, "name": "Block"}]})");
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Bus", "components": [{"type": "EventManager"}, {"type": "TestTrigger"}]},
    {"id": 2, "name": "L1", "components": [{"type": "TestListener"}]},
    {"id": 3, "name": "L2", "components": [{"type": "TestListener"}]},
    {"id": 4, "name": "Spawner", "components": [{"type": "TestSpawner", "SpawnObj": "Block", "Offset": [1, 0, 0]}]}
  ]})"));
  // One press reaches both listeners and logs two lines. With L2 switched off, the second press
  // adds only L1's line, so the total becomes 3.
  engine_->input().QueueKey("space", true);
  Frames(1);
  EXPECT_EQ(log_.Count("SomeFunction has been called"), 2);
  Find("L2")->SetActive(false);
  // Space is still held from the first press, so it is released first to make the next press a new
  // one.
  engine_->input().QueueKey("space", false);
  engine_->input().QueueKey("space", true);
  Frames(1);
  EXPECT_EQ(log_.Count("SomeFunction has been called"), 3);

  auto& spawner = *Find("Spawner")->GetComponent<TestSpawner>();
  // Copy n is named "Object n" and stands n offsets from the spawner: the third is at 3 * 1 = 3 on
  // x.
  for (int i = 0; i < 3; ++i) spawner.Spawn();
  EXPECT_NEAR(Find("Spawner/Object 3")->transform().position().x, 3, 1e-5);
  // Starts the numbering over, so the next copy is again "Object 1" at one offset.
  spawner.Reset();
  GameObject* again = spawner.Spawn();
  EXPECT_EQ(again->name(), "Object 1");
  EXPECT_NEAR(again->transform().position().x, 1, 1e-5);
  spawner.FullReset();
  // Checked with no frame in between, so FullReset must have taken the copies out of the hierarchy
  // by the time it returns.
  EXPECT_EQ(Find("Spawner")->transform().childCount(), 0);
}

TEST_F(ShellTest, RageButtonAppearsAtNinetyFivePercentEvenWhenItAppearsLate) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Meter", "components": [{"type": "Image"}, {"type": "vossel", "img": 1}]},
    {"id": 2, "name": "Rage", "tag": "Rage", "active": false}
  ]})"));
  // Rage is inactive during these frames, so the meter has to go on looking instead of giving up
  // after its start.
  Frames(3);
  Image& meter = *Find("Meter")->GetComponent<Image>();
  meter.SetFillAmount(0.94f);
  Find("Rage")->SetActive(true);  // found only now, and hidden below the threshold
  Frames(2);
  EXPECT_FALSE(Find("Rage")->activeSelf());
  // The limit itself counts as reached, and the meter must be able to show an object that it hid
  // earlier.
  meter.SetFillAmount(0.95f);
  Frames(2);
  EXPECT_TRUE(Find("Rage")->activeSelf());
}

}  // namespace
}  // namespace rb
