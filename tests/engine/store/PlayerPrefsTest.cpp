/*
 * Checks that the static PlayerPrefs calls act on whichever store was last passed to Use, and what
 * they do when there is none. The store in use is shared by the whole process, so each test sets
 * its own and the fixture clears it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "engine/store/PlayerPrefs.h"

namespace rb {
namespace {

// Detaches whatever store a test put in use.
class PlayerPrefsTest : public testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, ForwardsToTheStoreInUse) {
  auto first = PrefsStore::InMemory();
  auto second = PrefsStore::InMemory();
  PlayerPrefs::Use(first.get());
  EXPECT_EQ(PlayerPrefs::Current(), first.get());
  PlayerPrefs::SetInt("coins", 40);
  PlayerPrefs::SetString("name", "Ryu");
  PlayerPrefs::Save();
  // Read from the store itself, to show that the static write arrived there.
  EXPECT_EQ(first->GetInt("coins"), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 1), 40);
  EXPECT_EQ(PlayerPrefs::GetString("name", "d"), "Ryu");
  // The key holds an int, and a read as a string gives the default, not "40".
  EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");
  EXPECT_TRUE(PlayerPrefs::HasKey("name"));
  EXPECT_EQ(PlayerPrefs::KindOf("coins"), PrefsStore::Kind::Int);
  EXPECT_EQ(PlayerPrefs::KindOf("name"), PrefsStore::Kind::String);

  // Switching carries nothing over: the coins stay in the first store.
  PlayerPrefs::Use(second.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::KindOf("coins"), PrefsStore::Kind::Missing);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 1), 1);
}

TEST_F(PlayerPrefsTest, WithNoStoreReadsGiveDefaultsAndWritesLogOneErrorEach) {
  auto store = PrefsStore::InMemory();
  // Attaching a store and then detaching it lets the last check show that later writes no longer
  // reach it.
  PlayerPrefs::Use(store.get());
  PlayerPrefs::Use(nullptr);
  EXPECT_EQ(PlayerPrefs::Current(), nullptr);

  CaptureLogSink log;
  auto token = Log::Attach(log);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("name", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::KindOf("coins"), PrefsStore::Kind::Missing);
  // This must come before the writes, because the sink keeps every line and the count of three
  // below relies on silent reads.
  EXPECT_TRUE(log.Lines().empty());

  PlayerPrefs::SetInt("coins", 1);
  PlayerPrefs::SetString("name", "Ken");
  PlayerPrefs::Save();
  ASSERT_EQ(log.Lines().size(), 3u);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_EQ(log.Count("SetInt(\"coins\")"), 1);
  EXPECT_EQ(log.Count("SetString(\"name\")"), 1);
  EXPECT_EQ(log.Count("Save()"), 1);
  EXPECT_FALSE(store->HasKey("coins"));
}

}  // namespace
}  // namespace rb
