/*
 * Drives the coin wallet through loaded scenes and checks what each change leaves behind: the
 * stored number, the coin-changed event, the label texts and the log. Most tests begin with one
 * wallet and two labels, let a frame pass so that the labels subscribe, and then subscribe a probe
 * behind them. Balances are often planted straight in the store, because the wallet is expected to
 * read it afresh on each call. The event and the wallet instance are static and so outlive a scene
 * or an engine, which makes subscriptions the state to watch when tests are added.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Text.h"

#include "game/core/AppController.h"
#include "game/core/CurrencyManager.h"
#include "game/core/CurrencyUi.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

/// Counts coin-changed events and what the labels showed when each arrived.
struct EventProbe {
  // Runs inside the event, so it records what the labels show at that moment, not after the wallet
  // call has returned. While labels is empty only the key is kept and texts is not called; once a
  // label is listed, texts has to be set.
  void OnCoins(const std::string& key) {
    keys.push_back(key);
    for (const char* label : labels) seen.push_back(texts(label));
  }
  std::vector<std::string> keys;
  std::vector<const char*> labels;
  std::vector<std::string> seen;
  std::function<std::string(const char*)> texts;
};

class CurrencyManagerTest : public test::GameFixture {
 protected:
  // The static event holds the address of probe_, so the probe must leave it before this fixture
  // object is destroyed, or an event raised in a later test would call into a dead object. This
  // also runs after tests that did not add the probe, so Remove has to accept a listener it does
  // not know.
  void TearDown() override {
    CurrencyManager::coinsChangedEvent.Remove(&probe_, &EventProbe::OnCoins);
    EngineFixture::TearDown();
  }
  // Uses EXPECT_TRUE for the load because gtest's fatal assertions work only in functions that
  // return void.
  CurrencyManager& LoadWalletAndLabels() {
    EXPECT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
      {"id": 2, "name": "A", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 2}]},
      {"id": 3, "name": "B", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 3}]}
    ]})"));
    // The labels subscribe when they start, so this frame has to pass before the probe is added.
    // Swapping the two would put the probe ahead of the labels, and it would then read their old
    // texts.
    Frames(1);
    probe_.texts = [this](const char* path) { return Text(path); };
    CurrencyManager::coinsChangedEvent.Add(&probe_, &EventProbe::OnCoins);
    return *CurrencyManager::instance;
  }
  // Inside this class the method's name hides the component type, hence the qualified rb::Text.
  // The path must name an existing object with a Text, since neither lookup is checked.
  std::string Text(const char* path) { return Find(path)->GetComponent<rb::Text>()->text(); }

  EventProbe probe_;
};

// One wallet call on a planted balance. For a subtraction, raised is also the value SubtractCoins
// must return.
struct Change {
  int balance;
  bool subtract;
  int amount;
  int expected;
  bool raised;
  const char* logged;  // a fragment of the one error or info line, or nullptr for none
};

TEST_F(CurrencyManagerTest, ChangesWriteTheBalanceAndRaiseTheEventOrRefuse) {
  CurrencyManager& wallet = LoadWalletAndLabels();
  // In the last row 2147483646 + 5 would be 2147483651, more than an int holds, so the balance
  // stops at 2147483647, still raises the event and logs a line. INT_MIN is there because its
  // negation does not fit an int, so it cannot be handled by flipping the sign.
  const std::vector<Change> cases = {
      {100, true, 100, 0, true, nullptr},  // down to exactly 0
      {100, true, 101, 100, false, "'dont have enough coins"},
      {100, true, 0, 100, true, nullptr},
      {100, false, 0, 100, true, nullptr},  // adding 0 still raises
      {100, true, -5, 100, false, "SubtractCoins of -5 refused"},
      {100, false, -150, 100, false, "AddCoins of -150 refused"},
      {0, true, INT_MIN, 0, false, "SubtractCoins of -2147483648 refused"},
      {INT_MAX - 1, false, 5, INT_MAX, true, "out of range; kept at 2147483647"},  // not wrapped
  };
  for (const Change& c : cases) {
    std::string what = (c.subtract ? "subtract " : "add ") + std::to_string(c.amount) + " from " +
                       std::to_string(c.balance);
    // Planting the balance raises no event, so the labels keep the previous row's text until the
    // wallet raises one. That is why the label is compared only in rows that raise.
    store_->SetInt("Coins", c.balance);
    probe_.keys.clear();
    log_.Clear();
    if (c.subtract) {
      EXPECT_EQ(wallet.SubtractCoins(c.amount), c.raised) << what << ": says whether it took them";
    } else {
      wallet.AddCoins(c.amount);
    }
    EXPECT_EQ(wallet.GetCoins(), c.expected) << what;
    EXPECT_EQ(probe_.keys,
              c.raised ? std::vector<std::string>{"Coins"} : std::vector<std::string>{})
        << what;
    // Counts every captured line, not just the matching one, so an extra message fails the row
    // too.
    EXPECT_EQ(log_.Lines().size(), c.logged ? 1u : 0u) << what;
    if (c.logged) {
      EXPECT_TRUE(log_.Contains(c.logged)) << what;
      EXPECT_EQ(log_.Lines().front().tag, "core") << what << ": the game's lines carry its tag";
    }
    if (c.raised) {
      EXPECT_EQ(Text("A"), std::to_string(c.expected)) << what;
    }
  }
}

/// A stored balance the wallet cannot count with, as a hand-edited or foreign store may hold.
struct DamagedBalance {
  const char* what;
  // Gets the whole store so that a row can plant either a text or an int under the same key.
  std::function<void(PrefsStore&)> write;
  const char* logged;
};

TEST_F(CurrencyManagerTest, DamagedBalanceCountsAsZeroOnLabelsAndInTheWalletAlike) {
  CurrencyManager& wallet = LoadWalletAndLabels();
  const std::vector<DamagedBalance> cases = {
      {"a number past 32 bits, kept as text",
       [](PrefsStore& s) { s.SetString("Coins", "99999999999"); },
       "balance \"Coins\" holds the text \"99999999999\", not a count of coins; it counts as 0"},
      {"a negative int", [](PrefsStore& s) { s.SetInt("Coins", -5); },
       "balance \"Coins\" holds -5, not a count of coins; it counts as 0"},
      {"an empty text", [](PrefsStore& s) { s.SetString("Coins", ""); }, "holds the text \"\""},
  };
  for (const DamagedBalance& c : cases) {
    c.write(*store_);
    log_.Clear();
    CurrencyManager::coinsChangedEvent.Invoke("Coins");  // the labels read the balance again
    EXPECT_EQ(Text("A"), "0") << c.what;
    EXPECT_EQ(wallet.GetCoins(), 0) << c.what;
    // Nothing to spend: the purchase is refused, as the label's 0 says.
    wallet.SubtractCoins(60);
    EXPECT_TRUE(log_.Contains("'dont have enough coins")) << c.what;
    // By now the labels, GetCoins and the refused purchase have all met the damaged value, yet it
    // may be reported only once. The log is cleared for each row, so the next damaged value has to
    // be reported afresh.
    EXPECT_EQ(log_.Count("not a count of coins"), 1) << c.what << ": logged once";
    EXPECT_TRUE(log_.Contains(c.logged)) << c.what;
    // A payment starts a real balance from 0 and the labels show it.
    wallet.AddCoins(20);
    // Reads the store directly: 0 + 20 must have replaced the damaged entry, whether that was a
    // text or a negative int.
    EXPECT_EQ(store_->GetInt("Coins", -1), 20) << c.what;
    EXPECT_EQ(Text("A"), "20") << c.what;
    EXPECT_EQ(Text("B"), "20") << c.what;
  }
}

TEST_F(CurrencyManagerTest, LabelsAreRefreshedInsideTheCallInSubscriptionOrder) {
  CurrencyManager& wallet = LoadWalletAndLabels();
  // The wallet starts at its default of 100, so one event after adding 25 gives 125 for each
  // label. A 100 here would mean the probe ran before that label was refreshed.
  probe_.labels = {"A", "B"};
  wallet.AddCoins(25);
  // The probe subscribed after both labels, so both show the new balance when it is called.
  EXPECT_EQ(probe_.seen, (std::vector<std::string>{"125", "125"}));
}

TEST_F(CurrencyManagerTest, GetCoinsFallsBackToTheWalletDefault) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Wallet", "components": [
    {"type": "CurrencyManager", "_coinsPref": "Gems", "_coinsDefaultValue": 30}]}]})"));
  // No frame has run yet: the instance and the stored default must both be there as soon as the
  // load returns.
  CurrencyManager& wallet = *CurrencyManager::instance;
  EXPECT_EQ(store_->GetInt("Gems", -1), 30) << "written at creation";
  EXPECT_FALSE(store_->HasKey("Coins"));
  wallet.AddCoins(5);
  EXPECT_EQ(store_->GetInt("Gems", -1), 35);
}

TEST_F(CurrencyManagerTest, WalletSavesNothingButAnotherSaveKeepsItsChange) {
  // A second store, on disk, takes the place of the fixture's so that pending writes can be told
  // apart from saved ones.
  auto disk = PrefsStore::Open(contentDir_ / "data");
  PlayerPrefs::Use(disk.get());
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 2, "name": "App", "components": [{"type": "AppController"}]}
  ]})"));
  CurrencyManager::instance->AddCoins(40);
  // Opens the folder anew on each call and so sees only what was saved; -1 means the key has not
  // reached the disk.
  auto onDisk = [&] { return PrefsStore::Open(contentDir_ / "data")->GetInt("Coins", -1); };
  EXPECT_EQ(onDisk(), -1);
  AppController::Instance->SetHighScore(9);  // saves every pending write
  EXPECT_EQ(onDisk(), 140);
  // PlayerPrefs was given a raw pointer, so it must be turned back to the fixture's store before
  // disk is destroyed at the end of this scope.
  PlayerPrefs::Use(store_.get());
}

TEST_F(CurrencyManagerTest, LabelStartingBeforeAnyWalletLogsAndStaysEmpty) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 1}]}
  ]})"));
  Frames(1);
  EXPECT_TRUE(log_.Contains("started before any CurrencyManager"));
  EXPECT_EQ(Text("A"), "");
}

TEST_F(CurrencyManagerTest, LabelThatDiedWithItsEngineIsNotCalledLater) {
  LoadWalletAndLabels();
  // The engine ends without switching its objects off, so the labels never unsubscribe.
  engine_.reset();
  // The new engine shares the old one's store, so the new wallet finds the balance of 100 that the
  // first one wrote.
  Engine::Options options;
  options.contentDir = contentDir_;
  options.registry = &registry_;
  options.store = store_.get();
  engine_ = std::make_unique<Engine>(std::move(options));
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 2, "name": "C", "components": [{"type": "Text"}, {"type": "CurrencyUi", "_currencyText": 2}]}
  ]})"));
  Frames(1);
  // The event has to get past the dead labels A and B and still reach C, which then shows 100 + 1.
  CurrencyManager::instance->AddCoins(1);
  EXPECT_EQ(Text("C"), "101");
}

}  // namespace
}  // namespace rb
