#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "engine/store/PrefsAutosave.h"
#include "engine/store/PrefsStore.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
constexpr int kChangedKeys = 1000;

// A fresh directory under the system temp directory, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "rb-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Keys shaped like the game's; sorted, so the baseline gets the b-tree locality the store gets.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kChangedKeys; ++i) keys.push_back(fmt::format("U_item{}:{}", i % 37, i));
  std::sort(keys.begin(), keys.end());
  return keys;
}

// PrefsStore::Save() of 1,000 changed int keys; the SetInt calls are outside the timing.
void BM_Save1000_PrefsStore(benchmark::State& state) {
  BenchDir dir;
  auto store = PrefsStore::Open(dir.path());
  const std::vector<std::string> keys = Keys();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (const std::string& key : keys) store->SetInt(key, round);
    state.ResumeTiming();
    store->Save();
  }
  state.SetItemsProcessed(state.iterations() * kChangedKeys);
}

// The baseline: one raw transaction upserting the same 1,000 rows, same table and file settings.
void BM_Save1000_RawSqlite(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir.path() / "raw.sqlite").c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
               "ival INTEGER, sval TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                     "sval = excluded.sval",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  const std::vector<std::string> keys = Keys();
  int round = 0;
  for (auto _ : state) {
    ++round;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const std::string& key : keys) {
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, 0);
      sqlite3_bind_int(upsert, 3, round);
      sqlite3_bind_null(upsert, 4);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
      sqlite3_reset(upsert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError("commit failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kChangedKeys);
  sqlite3_finalize(upsert);
  sqlite3_close_v2(db);
}

// A store the size of the game's: settings, wallet, unlocks.
std::unique_ptr<PrefsStore> GameSizedStore(const fs::path& dir) {
  auto store = PrefsStore::Open(dir);
  for (int i = 0; i < 40; ++i) store->SetInt(fmt::format("U_item{}", i), i);
  store->SetString("name", "Ryu");
  store->Save();
  return store;
}

// The frame-time cost of the autosave in the frame where it saves: the wallet changed (one key),
// the delay is up, and the save commits to the file in the system temp directory, synced.
void BM_AutosaveFrame_Flush(benchmark::State& state) {
  BenchDir dir;
  auto store = GameSizedStore(dir.path());
  PrefsAutosave autosave(*store);
  int coins = 100;
  for (auto _ : state) {
    state.PauseTiming();
    store->SetInt("Coins", coins += 50);
    state.ResumeTiming();
    autosave.OnFrameBegin(PrefsAutosave::kDelaySeconds);
  }
  if (store->hasPendingWrites()) state.SkipWithError("the autosave did not save");
}

// Its cost in every other frame: writes pending, the delay not yet up.
void BM_AutosaveFrame_Waiting(benchmark::State& state) {
  BenchDir dir;
  auto store = GameSizedStore(dir.path());
  PrefsAutosave autosave(*store, 1e12);
  store->SetInt("Coins", 150);
  for (auto _ : state) autosave.OnFrameBegin(1.0 / 60.0);
}

BENCHMARK(BM_AutosaveFrame_Flush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutosaveFrame_Waiting)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Save1000_RawSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save1000_PrefsStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
