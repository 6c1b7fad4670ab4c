/*
 * Exercises a SQLite-backed store of int and string values through its public calls: reads and
 * writes, round trips through the file, failed saves, damaged files and processes killed in the
 * middle of a save. The usual path is to prepare a TempDir, open the store on it, then compare
 * Entries() and the captured log lines with exact expectations. Writes stay in memory until Save,
 * so a second Open on the same directory shows what was really committed. Damage cases supply a
 * function that writes the bad file, and a shared test body checks what was carried over, logged
 * and moved aside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>

#include "engine/core/Log.h"

#include "engine/store/PrefsStore.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using Entry = PrefsStore::Entry;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Builds a SQLite file by hand, for files the store did not write itself.
void WriteRawDatabase(const fs::path& path, const char* sql) {
  // ASSERT_EQ returns from this helper alone: a failed open is recorded, but the calling test goes
  // on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // sqlite3_exec runs the statements of `sql` in turn and stops at the first error. The message is
  // allocated by SQLite and has to go back through sqlite3_free, which accepts null.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every name in `dir` that starts with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    // With position 0, rfind can match at the very start and nowhere else, which makes it a prefix
    // test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // directory_iterator promises no order, so sorting is what makes front() and comparisons
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Semantics, on both kinds of store ----

class PrefsSemantics : public testing::TestWithParam<bool> {};

// Runs once on an in-memory store and once through Save and a reopened file. Both runs share one
// set of expectations, so the two kinds of store cannot drift apart.
TEST_P(PrefsSemantics, ReadsWritesKindsAndDefaults) {
  const bool reopen = GetParam();
  TempDir dir;
  std::unique_ptr<PrefsStore> store =
      reopen ? PrefsStore::Open(dir.path()) : PrefsStore::InMemory();
  store->SetInt("coins", 250);
  store->SetInt("Coins", 7);
  store->SetString("name", "Ryu");
  store->SetString("swap", "text");
  store->SetInt("swap", 3);
  store->SetInt("flip", 5);
  store->SetString("flip", "five");
  store->SetInt("twice", 1);
  store->SetInt("twice", 2);
  store->SetInt("min", INT_MIN);
  store->SetInt("max", INT_MAX);
  store->SetInt("zero", 0);
  store->SetString("empty", "");
  // The new store is opened before the assignment destroys the old one. That works because Save
  // has already committed everything the new one has to read.
  if (reopen) {
    store->Save();
    store = PrefsStore::Open(dir.path());
  }

  // One GetInt call. Where an int is stored, the default differs from it, so returning the wrong
  // one of the two shows up: "zero" holds 0 and is read with default 9.
  struct IntRead {
    std::string key;
    int defaultValue;
    int expected;
  };
  for (const IntRead& read : std::vector<IntRead>{{"coins", 9, 250},  // stored
                                                  {"Coins", 9, 7},    // keys are case-sensitive
                                                  {"COINS", -1, -1},
                                                  {"missing", 42, 42},  // the caller's default
                                                  {"name", 4, 4},       // a string read as int
                                                  {"swap", 9, 3},       // kind replaced by int
                                                  {"flip", 9, 9},       // kind replaced by string
                                                  {"twice", 9, 2},      // last write wins
                                                  {"min", 9, INT_MIN},
                                                  {"max", 9, INT_MAX},
                                                  {"zero", 9, 0},  // a stored 0 is not the default
                                                  {"empty", 9, 9}}) {
    EXPECT_EQ(store->GetInt(read.key, read.defaultValue), read.expected) << read.key;
  }
  struct StringRead {
    std::string key;
    std::string defaultValue;
    std::string expected;
  };
  // Reading an int key as a string gives the caller's default, as the int reads do the other way
  // round. "empty" must give "" and not "d", because a stored empty string is a value.
  for (const StringRead& read : std::vector<StringRead>{{"name", "d", "Ryu"},
                                                        {"NAME", "d", "d"},
                                                        {"coins", "d", "d"},
                                                        {"swap", "d", "d"},
                                                        {"flip", "d", "five"},
                                                        {"empty", "d", ""},
                                                        {"missing", "fallback", "fallback"}}) {
    EXPECT_EQ(store->GetString(read.key, read.defaultValue), read.expected) << read.key;
  }
  // Without a default argument, a missing key reads as 0 or as the empty string.
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_FALSE(store->HasKey("COINS"));
  EXPECT_FALSE(store->HasKey("missing"));
  using Kind = PrefsStore::Kind;
  // Kind::Missing tells an absent key from one that holds 0 or "", which the two getters cannot do
  // when they are given those defaults.
  for (const auto& [key, kind] : std::vector<std::pair<std::string, Kind>>{
           {"coins", Kind::Int},     {"name", Kind::String},   {"swap", Kind::Int},
           {"flip", Kind::String},   {"zero", Kind::Int},      {"empty", Kind::String},
           {"min", Kind::Int},       {"COINS", Kind::Missing}, {"missing", Kind::Missing}}) {
    EXPECT_EQ(store->KindOf(key), kind) << key;
  }

  // Upper case sorts before lower case in byte order.
  const std::vector<Entry> expected = {{"Coins", true, 7, ""},     {"coins", true, 250, ""},
                                       {"empty", false, 0, ""},    {"flip", false, 0, "five"},
                                       {"max", true, INT_MAX, ""}, {"min", true, INT_MIN, ""},
                                       {"name", false, 0, "Ryu"},  {"swap", true, 3, ""},
                                       {"twice", true, 2, ""},     {"zero", true, 0, ""}};
  // Entries must come back sorted by key, with the field of the other kind left at 0 or "". "swap"
  // was text first and is now int 3, so no trace of the text may remain.
  EXPECT_EQ(store->Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsSemantics, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           // The returned name becomes the suffix of the test's name, where
                           // GoogleTest accepts letters, digits and underscores.
                           return info.param ? "FileReopened" : "InMemory";
                         });

// ---- Persistence ----

TEST(PrefsStore, TrickyKeysAndValuesRoundTripThroughTheFile) {
  // The length is needed because of the embedded zero byte: 3 + 1 + 6 = 10. Built from the bare
  // literal, the string would end after "nul".
  const std::string nul("nul\0inside", 10);
  // Quotes, SQL fragments, wildcards, control characters, invalid UTF-8, an empty string and a
  // zero byte: text that would break a store that pasted values into its SQL or measured them up
  // to the first zero byte.
  const std::vector<std::string> texts = {"U_hairs3:2",
                                          "it's",
                                          "say \"hi\"",
                                          "x'); DROP TABLE prefs;--",
                                          "' OR '1'='1",
                                          ";--",
                                          "%_*?[]",
                                          "\n\t\r ",
                                          "ключ ✓ 🥊",
                                          "\xff\xfe not utf-8",
                                          "",
                                          nul,
                                          std::string(5000, 'k')};
  TempDir dir;
  // std::map walks its keys in the byte order of std::string, which is the order Entries() has to
  // return.
  std::map<std::string, Entry> expected;
  {
    auto store = PrefsStore::Open(dir.path());
    int n = 0;
    for (const std::string& text : texts) {
      // Every text gets its own number, from -1000 for the first down to -1012 for the thirteenth,
      // so values landing on the wrong key would be noticed.
      store->SetInt(text, -1000 - n);
      expected[text] = {text, true, -1000 - n, ""};
      // The prefix keeps this string entry apart from the int entry whose key is the bare text;
      // without it the second write would replace the first.
      const std::string key = "s." + text;
      store->SetString(key, text);
      expected[key] = {key, false, 0, text};
      ++n;
    }
    // The store is destroyed at the end of this block, so the Open below has to get everything
    // from the file.
    store->Save();
  }
  CaptureLogSink log;
  auto token = Log::Attach(log);
  auto store = PrefsStore::Open(dir.path());
  std::vector<Entry> want;
  for (const auto& [key, entry] : expected) want.push_back(entry);
  EXPECT_EQ(store->Entries(), want);
  // A line here would mean that one of the odd keys or values had been taken for damage.
  EXPECT_TRUE(log.Lines().empty());
}

// Further stores opened on the same directory act as the witness: they see the file's contents and
// not the first store's pending writes.
TEST(PrefsStore, WritesAreVisibleAtOnceButReachTheFileOnlyOnSave) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.path());
  store->SetInt("coins", 10);
  store->SetString("name", "Ken");
  EXPECT_EQ(store->GetInt("coins"), 10);
  EXPECT_EQ(PrefsStore::Open(dir.path())->Entries(), std::vector<Entry>{});

  store->Save();
  const std::vector<Entry> saved = {{"coins", true, 10, ""}, {"name", false, 0, "Ken"}};
  EXPECT_EQ(PrefsStore::Open(dir.path())->Entries(), saved);

  // Closing without Save drops what is still pending.
  store->SetInt("coins", 99);
  store.reset();
  EXPECT_EQ(PrefsStore::Open(dir.path())->Entries(), saved);
}

// Checks that a failed Save loses nothing: the value stays readable and pending, the failure is
// counted and logged, and the next Save commits it together with later writes.
TEST(PrefsStore, FailedSaveKeepsWritesPendingAndTheNextSaveCommitsThem) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.path());
  store->SetInt("coins", 10);

  // Another connection holds the write lock, so the save cannot begin its transaction.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would wait for the first
  // write and leave the store free to save.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  CaptureLogSink log;
  auto token = Log::Attach(log);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->failedSaves(), 1);
  EXPECT_EQ(log.Count("stay pending"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(store->GetInt("coins"), 10);
  // Reading is still possible while the other connection holds the write lock, and it shows that
  // the failed save left nothing in the file.
  EXPECT_FALSE(PrefsStore::Open(dir.path())->HasKey("coins"));

  // Added while "coins" is still pending, so the next Save has to commit an old and a new write
  // together.
  store->SetString("name", "Ken");
  // Releases the lock. That transaction changed nothing, so the file is as it was before.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->Save());
  // A successful save sets the count back from 1 to 0.
  EXPECT_EQ(store->failedSaves(), 0);
  // The save that works again says so.
  EXPECT_EQ(log.Count("after 1 failed attempt(s)"), 1);
  // One line for the failure and one for the recovery; a further line would mean that a single
  // event was reported twice.
  EXPECT_EQ(log.Lines().size(), 2u);
  const std::vector<Entry> saved = {{"coins", true, 10, ""}, {"name", false, 0, "Ken"}};
  EXPECT_EQ(PrefsStore::Open(dir.path())->Entries(), saved);
}

// ---- Files that are not a readable store ----

struct DamageCase {
  // Used as the test's name suffix, so it must be unique within the list and free of spaces and
  // punctuation.
  const char* name;
  // Receives the path of the store file and must leave a file there that is not empty, because the
  // test asserts that before it opens the store.
  std::function<void(const fs::path&)> write;
};

// The moved-aside file of `dir`, checked to hold exactly `original`.
fs::path MovedAside(const fs::path& dir, const std::string& original) {
  // The names are sorted, and a name sorts before the same name with "-wal" or "-shm" added, so
  // front() is the database file even when such companions were moved too.
  const std::vector<std::string> aside = NamesStartingWith(dir, "prefs.sqlite.damaged-");
  if (aside.empty()) {
    // ASSERT macros need a function that returns void; ADD_FAILURE with an early return does the
    // same job here.
    ADD_FAILURE() << "nothing was moved aside";
    return {};
  }
  const fs::path moved = dir / aside.front();
  // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw bytes, as
  // EXPECT_EQ would.
  EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file's bytes changed";
  return moved;
}

// Files with nothing of ours to read: moved aside whole, and play starts on an empty store.
class UnreadableFile : public testing::TestWithParam<DamageCase> {};

TEST_P(UnreadableFile, IsMovedAsideKeptLoggedAndPlayStartsOnAnEmptyStore) {
  TempDir dir;
  GetParam().write(dir.File());
  // Read before Open, because Open moves the file away and puts a new one in its place.
  const std::string original = ReadBytes(dir.File());
  // A zero-length file is handled differently and has a test of its own, so a case that wrote
  // nothing would check the wrong path.
  ASSERT_FALSE(original.empty());

  CaptureLogSink log;
  auto token = Log::Attach(log);
  auto store = PrefsStore::Open(dir.path());
  EXPECT_EQ(store->Entries(), std::vector<Entry>{});

  const fs::path moved = MovedAside(dir.path(), original);
  ASSERT_EQ(log.Lines().size(), 1u);
  const CaptureLogSink::Line line = log.Lines().front();
  EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  // The space after the path matters: the moved file's name starts with the same path, and without
  // the space it could satisfy this check by itself.
  EXPECT_NE(line.text.find(dir.File().string() + " "), std::string::npos) << line.text;
  EXPECT_NE(line.text.find(moved.string()), std::string::npos) << line.text;
  EXPECT_NE(line.text.find("started an empty store"), std::string::npos) << line.text;

  // The replacement store must work like any other: it saves, it reopens, and the line count of 1
  // shows that the reopening found nothing more to report.
  store->SetInt("coins", 5);
  store->Save();
  store = PrefsStore::Open(dir.path());
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(log.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnreadableFile,
    testing::Values(
        DamageCase{"ShortText", [](const fs::path& f) { WriteBytes(f, "not a database\n"); }},
        DamageCase{"RandomBytes",
                   [](const fs::path& f) {
                     // The fixed seed gives the same bytes on every run, so a failure can be
                     // repeated.
                     std::mt19937 rng(7);
                     std::string bytes(8192, '\0');
                     // rng() yields 32 bits and the cast keeps the low eight.
                     for (char& c : bytes) c = static_cast<char>(rng());
                     WriteBytes(f, bytes);
                   }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& f) {
                     // A sound SQLite file without a prefs table: being readable is not enough to
                     // be taken as a store.
                     WriteRawDatabase(f,
                                      "CREATE TABLE scores(name TEXT, points INTEGER);"
                                      "INSERT INTO scores VALUES('Ryu', 3)");
                   }},
        DamageCase{"OtherLayoutSameVersion",
                   [](const fs::path& f) {
                     // The table name and the version number match but the columns do not, so
                     // neither of the two can stand as proof of the layout.
                     WriteRawDatabase(f,
                                      "CREATE TABLE prefs(key TEXT, value TEXT);"
                                      "PRAGMA user_version = 1");
                   }},
        DamageCase{"NewerSchemaVersion",
                   [](const fs::path& f) {
                     // The layout matches and the row is readable, yet version 2 is newer than the
                     // 1 used in the salvage cases below. The test expects an empty store, so
                     // "coins" must not be carried over.
                     WriteRawDatabase(
                         f,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                         " ival INTEGER, sval TEXT) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('coins', 0, 1, NULL);"
                         "PRAGMA user_version = 2");
                   }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// An empty file (cut short by something outside the game) opens as an empty store, with a line
// that says the file was empty.
TEST(PrefsStore, AnEmptyFileIsLoggedAndOpensEmpty) {
  TempDir dir;
  WriteBytes(dir.File(), "");
  CaptureLogSink log;
  auto token = Log::Attach(log);
  auto store = PrefsStore::Open(dir.path());
  EXPECT_EQ(store->Entries(), std::vector<Entry>{});
  // SQLite accepts a zero-length file as a new database, so without this line lost progress would
  // look like a first start.
  EXPECT_EQ(log.Count(dir.File().string() + " is empty (0 bytes); starting an empty store"), 1);
  store->SetInt("coins", 5);
  store->Save();
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("coins"), 5);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// A store of our layout with damage in part of it: what can be read is carried into a fresh
// store, and the damaged file is kept beside it.
struct SalvageCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  std::vector<Entry> readable;  // every value a perfect salvage would carry over
  size_t minimumCarried;        // how many of them must be carried over
  // Each one adds a log line after the summary, so a case with 1 here expects two lines in total.
  int skippedRows;              // rows whose value is unusable, each logged
  // Decides whether the summary must contain "could not be read". A row with a bad value does not
  // count, since its page can still be read.
  bool partlyUnreadable;        // some pages cannot be read at all
};

class PartlyReadableFile : public testing::TestWithParam<SalvageCase> {};

// Checks the salvage from both sides: at least the minimum number of values is carried, and none
// of them differs from what the damaged file held.
TEST_P(PartlyReadableFile, KeepsWhatCanBeReadAndSetsTheFileAside) {
  const SalvageCase& c = GetParam();
  TempDir dir;
  c.write(dir.File());
  const std::string original = ReadBytes(dir.File());
  ASSERT_FALSE(original.empty());

  CaptureLogSink log;
  auto token = Log::Attach(log);
  auto store = PrefsStore::Open(dir.path());
  const std::vector<Entry> carried = store->Entries();
  EXPECT_GE(carried.size(), c.minimumCarried);
  // Key, kind and value must all match a readable entry, so a half-decoded row cannot slip through
  // as a plausible value.
  for (const Entry& e : carried) {
    EXPECT_NE(std::find(c.readable.begin(), c.readable.end(), e), c.readable.end())
        << testing::PrintToString(e) << " was not in the damaged file";
  }
  // The old file has been moved away by now, so carried values that existed in memory alone would
  // vanish with the process.
  EXPECT_FALSE(store->hasPendingWrites()) << "the carried values are saved at once";

  const fs::path moved = MovedAside(dir.path(), original);
  const std::vector<CaptureLogSink::Line> lines = log.Lines();
  // The summary comes first, followed by one line for each skipped row.
  ASSERT_EQ(lines.size(), 1u + c.skippedRows);
  const std::string& summary = lines.front().text;
  EXPECT_NE(summary.find(dir.File().string() + " "), std::string::npos) << summary;
  EXPECT_NE(summary.find(moved.string()), std::string::npos) << summary;
  EXPECT_NE(summary.find(fmt::format("carried its {} readable value(s)", carried.size())),
            std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("could not be read") != std::string::npos, c.partlyUnreadable) << summary;
  for (const CaptureLogSink::Line& line : lines) {
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
  // Starts at 1 to pass over the summary. Row lines must name the moved file, because that is
  // where the row can still be found.
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].text.find("left an unreadable row of " + moved.string()), std::string::npos)
        << lines[i].text;
  }

  // The fresh file holds the carried values and opens without complaint.
  store = PrefsStore::Open(dir.path());
  EXPECT_EQ(store->Entries(), carried);
  EXPECT_EQ(log.Lines().size(), lines.size());
}

// A 7-byte key and a 100-byte value make at least 107 bytes a row, or 53,500 bytes for 500 rows.
// That is over 13 pages of 4096 bytes, so the loss of one page leaves most rows readable.
constexpr int kValidStoreRows = 500;

// A real store file with enough rows to span many pages.
std::string ValidStoreBytes() {
  TempDir dir;
  {
    // The inner block closes the store before the file is read. Closing the last connection moves
    // a write-ahead log into the main file, so the returned bytes hold all rows.
    auto store = PrefsStore::Open(dir.path());
    for (int i = 0; i < kValidStoreRows; ++i)
      store->SetString(fmt::format("key{:04}", i), std::string(100, 'v'));
    store->Save();
  }
  return ReadBytes(dir.File());
}

// Must describe exactly what ValidStoreBytes writes; a change to one needs the same change in the
// other. Zero-padded numbers keep counting order and byte order alike: key0009 comes before
// key0010.
std::vector<Entry> ValidStoreEntries() {
  std::vector<Entry> entries;
  for (int i = 0; i < kValidStoreRows; ++i)
    entries.push_back({fmt::format("key{:04}", i), false, 0, std::string(100, 'v')});
  return entries;
}

// A store of our layout with two good rows and the given bad one.
std::function<void(const fs::path&)> StoreWithBadRow(std::string badRow) {
  // badRow is captured by value because the function runs long after StoreWithBadRow has returned.
  return [badRow](const fs::path& f) {
    // badRow holds four SQL values: key, kind, ival and sval. As the good rows show, kind 0 keeps
    // its value in ival and kind 1 in sval. The layout and version 1 make the file count as a
    // store, which leads to salvage and not to an empty start.
    WriteRawDatabase(f, ("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                         " ival INTEGER, sval TEXT) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES('Coins', 0, 150, NULL);"
                         "INSERT INTO prefs VALUES('name', 1, NULL, 'Ryu');"
                         "INSERT INTO prefs VALUES(" +
                         badRow + "); PRAGMA user_version = 1")
                            .c_str());
  };
}

// The two good rows that StoreWithBadRow inserts, in key order; change both places together.
const std::vector<Entry> kGoodRows = {{"Coins", true, 150, ""}, {"name", false, 0, "Ryu"}};

// The bad rows in turn: 1099511627776 is 2^40, which fits SQLite's 64-bit integers but not an int,
// where its low 32 bits would read as 0. Kind 7 is neither int nor string. A string row has NULL
// for its text. The last key is a blob, which SQLite leaves as a blob even in a TEXT column.
INSTANTIATE_TEST_SUITE_P(
    Store, PartlyReadableFile,
    testing::Values(
        SalvageCase{"IntegerOutOfRange", StoreWithBadRow("'gems', 0, 1099511627776, NULL"),
                    kGoodRows, 2, 1, false},
        SalvageCase{"RowOfUnknownKind", StoreWithBadRow("'mode', 7, 1, NULL"), kGoodRows, 2, 1,
                    false},
        SalvageCase{"StringWithoutText", StoreWithBadRow("'level', 1, NULL, NULL"), kGoodRows, 2, 1,
                    false},
        SalvageCase{"KeyNotText", StoreWithBadRow("x'00ff', 0, 3, NULL"), kGoodRows, 2, 1, false},
        // Measured for this layout: 474 rows lie before the missing page, 223 in the first half,
        // and all but the rows of one leaf survive a page overwritten in the middle.
        SalvageCase{"MissingLastPage",
                    [](const fs::path& f) {
                      const std::string bytes = ValidStoreBytes();
                      // Removes one whole page from the end, while the rest of the file still
                      // refers to it.
                      WriteBytes(f, bytes.substr(0, bytes.size() - 4096));
                    },
                    ValidStoreEntries(), 474, 0, true},
        SalvageCase{"TruncatedToHalf",
                    [](const fs::path& f) {
                      const std::string bytes = ValidStoreBytes();
                      WriteBytes(f, bytes.substr(0, bytes.size() / 2));
                    },
                    ValidStoreEntries(), 223, 0, true},
        SalvageCase{"CorruptedPage",
                    [](const fs::path& f) {
                      std::string bytes = ValidStoreBytes();
                      // Offset 20480 is the start of the sixth page, so the 200 bytes destroy that
                      // page's header. The replacement has the same length, which leaves the other
                      // pages in place. A leaf holds at most 38 rows of 107 bytes, so losing one
                      // leaves at least 462, above the 450 asked for.
                      bytes.replace(5 * 4096, 200, std::string(200, 'x'));
                      WriteBytes(f, bytes);
                    },
                    ValidStoreEntries(), 450, 0, true}),
    [](const testing::TestParamInfo<SalvageCase>& info) { return info.param.name; });

// Damages the same path twice and checks that the second file moved aside does not replace the
// first.
TEST(PrefsStore, EveryDamagedFileIsKeptUnderItsOwnName) {
  TempDir dir;
  for (const char* garbage : {"first broken file", "second broken file"}) {
    WriteBytes(dir.File(), garbage);
    // The temporary store is destroyed at the end of this statement with its write unsaved, so the
    // file is closed before the next round overwrites it.
    PrefsStore::Open(dir.path())->SetInt("coins", 1);
  }
  std::vector<std::string> kept;
  for (const std::string& name : NamesStartingWith(dir.path(), "prefs.sqlite.damaged-")) {
    // Companion files of a moved database share its prefix; skipping them leaves the database
    // files themselves.
    if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
      kept.push_back(ReadBytes(dir.path() / name));
    }
  }
  // The contents are sorted because the order of the file names need not follow the order in which
  // the files were damaged.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST(PrefsStore, UnusableDirectoryFallsBackToMemory) {
  TempDir dir;
  // A regular file in the middle of the path makes creating the directory fail even for root, whom
  // missing permissions would not stop.
  WriteBytes(dir.path() / "blocker", "a file where a directory should be");
  const fs::path data = dir.path() / "blocker" / "ringbound";
  CaptureLogSink log;
  auto token = Log::Attach(log);
  auto store = PrefsStore::Open(data);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().text.find(data.string()), std::string::npos);
  store->SetInt("coins", 3);
  // Saving to the fallback store must add no log line: the one from Open has already told the
  // player.
  store->Save();
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// ---- Kills during a stream of saves ----

constexpr int kKillKeys = 200;

// Three digits are enough for key000 to key199 and keep them in byte order, so StateAfterSave can
// be compared with Entries() directly.
std::string KillKey(int i) { return fmt::format("key{:03}", i); }

// Save k leaves every key holding a value derived from k: ints on even keys, strings on odd.
std::vector<Entry> StateAfterSave(int k) {
  std::vector<Entry> state;
  // Save 0 stands for the time before the first save, when the store is empty.
  if (k == 0) return state;
  for (int i = 0; i < kKillKeys; ++i) {
    if (i % 2 == 0) {
      // For k = 3 and i = 4 the value is 3004. Since i stays below 1000, dividing by 1000 gives k
      // back, and both the child and the test rely on that.
      state.push_back({KillKey(i), true, k * 1000 + i, ""});
    } else {
      state.push_back({KillKey(i), false, 0, fmt::format("save {} of key {} 'quoted' ;--", k, i)});
    }
  }
  return state;
}

// Child process: continues from the saved state and reports k on `ackFd` after each Save.
[[noreturn]] void RunSaveStream(const fs::path& dir, int ackFd) {
  ConsoleLogSink console;
  auto token = Log::Attach(console);
  auto store = PrefsStore::Open(dir);
  // An empty store reads 0, so the first save is number 1; after save 7, key000 holds 7000 and the
  // child goes on with 8. The loop has no end of its own: the parent kills the process.
  for (int k = store->GetInt(KillKey(0)) / 1000 + 1;; ++k) {
    for (const Entry& e : StateAfterSave(k)) {
      if (e.isInt) {
        store->SetInt(e.key, e.intValue);
      } else {
        store->SetString(e.key, e.stringValue);
      }
    }
    store->Save();
    // Sent after Save has returned, so a number in the pipe stands for a finished save; in the
    // other order a kill could leave an acknowledgement without its save. A write this small
    // reaches a pipe whole, so the reader gets complete ints. _exit keeps the child from running
    // the test program's exit handlers.
    if (write(ackFd, &k, sizeof k) != sizeof k) _exit(1);
  }
}

// In each round a child continues the saves in the same directory and is killed at a random
// moment. The reopened store must then equal the last acknowledged save or the one after it,
// complete and without a log line.
TEST(PrefsStoreKill, EveryReopenAfterAKillShowsExactlyOneCompletedSave) {
  constexpr int kKills = 200;
  constexpr unsigned kSeed = 20240611;
  // The seed makes the random choices repeatable; the exact moment of a kill still depends on
  // timing.
  std::mt19937 rng(kSeed);
  TempDir dir;
  int kills = 0;
  int inconsistent = 0;
  int lastState = 0;
  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // RunSaveStream does not return, so the child cannot reach the parent's code below.
    if (child == 0) {
      close(fds[0]);
      RunSaveStream(dir.path(), fds[1]);
    }
    // With the parent's copy of the write end closed, read returns 0 once the child is gone. Left
    // open, it would make the blocking read after the kill wait forever.
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);

    // Wait for a few acknowledgements, counting empty polls of the pipe between the last two,
    // then poll a random share of that many more times: the kill lands anywhere in a save.
    const int acksWanted = std::uniform_int_distribution<int>(2, 4)(rng);
    int acks = 0;
    int lastAck = lastState;
    long pollsSinceAck = 0;
    long pollsPerSave = 0;
    bool childDied = false;
    while (acks < acksWanted && !childDied) {
      int k = 0;
      const ssize_t got = read(fds[0], &k, sizeof k);
      if (got == sizeof k) {
        lastAck = k;
        // Overwritten at every acknowledgement, so the count before the last one remains: 300
        // empty polls between the last two give 300.
        pollsPerSave = pollsSinceAck;
        pollsSinceAck = 0;
        ++acks;
      } else if (got == 0 || (got < 0 && errno != EAGAIN)) {
        // End of file or a real read error means that no more acknowledgements will come; leaving
        // the loop keeps the test from spinning forever.
        childDied = true;
      } else {
        ++pollsSinceAck;
      }
    }
    // With 300 polls per save this draws from 0 to 300, which spreads the kills over about the
    // length of one save.
    const long extraPolls = std::uniform_int_distribution<long>(0, pollsPerSave)(rng);
    for (long i = 0; i < extraPolls; ++i) {
      int k = 0;
      // The same call as in the measuring loop, so each poll costs about as much. It also picks up
      // an acknowledgement that arrives in the meantime.
      if (read(fds[0], &k, sizeof k) == sizeof k) lastAck = k;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a write.
    // Waiting for it before the assertions reaps it even when the round fails.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(childDied) << "the save stream ended by itself in round " << round;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++kills;
    // Acknowledgements still in the pipe were written before the kill, so those saves completed.
    fcntl(fds[0], F_SETFL, 0);
    // Reading blocks again here and ends at end of file, since both write ends are closed by now.
    for (int k = 0; read(fds[0], &k, sizeof k) == sizeof k;) lastAck = k;
    close(fds[0]);

    CaptureLogSink log;
    auto token = Log::Attach(log);
    auto store = PrefsStore::Open(dir.path());
    // key000 tells which save the file shows. Comparing all 200 entries with that save's state
    // then exposes a mixture of two saves.
    const int state = store->GetInt(KillKey(0)) / 1000;
    // The save after the last acknowledged one may have completed before its acknowledgement.
    const bool consistent = (state == lastAck || state == lastAck + 1) &&
                            store->Entries() == StateAfterSave(state) && log.Lines().empty();
    if (!consistent) {
      ++inconsistent;
      ADD_FAILURE() << "round " << round << ": reopened store is not save " << lastAck << " or "
                    << lastAck + 1 << " (key000 says " << state << ", " << store->Entries().size()
                    << " entries, " << log.Lines().size() << " log lines)";
    }
    // Saves carry on across rounds, so this is the number the next child starts from.
    lastState = state;
  }
  std::printf("kills: %d, inconsistent reopenings: %d, last completed save: %d (seed %u)\n", kills,
              inconsistent, lastState, kSeed);
  EXPECT_EQ(inconsistent, 0);
  // Guards the result above: zero inconsistencies mean something when all 200 kills took place.
  EXPECT_EQ(kills, kKills);
}

}  // namespace
}  // namespace rb
