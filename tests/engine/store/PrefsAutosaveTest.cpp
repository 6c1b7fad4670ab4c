#include <gtest/gtest.h>

#include <csignal>
#include <fmt/format.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "engine/core/Log.h"

#include "engine/store/PrefsAutosave.h"
#include "engine/store/PrefsStore.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One step of play: frames of the given real duration, with a coin write at the start of each
// when `writing` is set; afterwards the file holds `savedCoins` (-1: nothing saved yet).
struct Step {
  int frames;
  double frameSeconds;
  bool writing;
  int savedCoins;
};

struct AutosaveCase {
  const char* name;
  std::vector<Step> steps;
};

class Autosave : public testing::TestWithParam<AutosaveCase> {};

TEST_P(Autosave, SavesAtMostTheDelayAfterTheFirstPendingWrite) {
  test::TempDir dir;
  auto store = PrefsStore::Open(dir.path());
  PrefsAutosave autosave(*store);
  int coins = 0;
  int stepIndex = 0;
  for (const Step& step : GetParam().steps) {
    for (int i = 0; i < step.frames; ++i) {
      autosave.OnFrameBegin(step.frameSeconds);
      if (step.writing) store->SetInt("Coins", ++coins);
    }
    EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins", -1), step.savedCoins)
        << "after step " << stepIndex;
    ++stepIndex;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Store, Autosave,
    testing::Values(
        // One write; the frame that starts 2 s later saves it.
        AutosaveCase{"OneWrite",
                     {{1, kFrame, true, -1}, {119, kFrame, false, -1}, {1, kFrame, false, 1}}},
        // Writes every frame do not put the save off: it lands 2 s after the first of them.
        AutosaveCase{"WritesEveryFrame",
                     {{120, kFrame, true, -1}, {1, kFrame, true, 120}, {120, kFrame, true, 240}}},
        // A long frame (a stall, a loading screen) counts as the real time it took.
        AutosaveCase{"LongFrame", {{1, kFrame, true, -1}, {1, 2.5, false, 1}}},
        // Nothing pending: the timer does not run, so a later write waits its full delay.
        AutosaveCase{"IdleThenWrite",
                     {{600, kFrame, false, -1},
                      {1, kFrame, true, -1},
                      {119, kFrame, false, -1},
                      {1, kFrame, false, 1}}}),
    [](const testing::TestParamInfo<AutosaveCase>& info) { return info.param.name; });

TEST(AutosaveFlush, SavesAtOnceAndRestartsTheTimer) {
  test::TempDir dir;
  auto store = PrefsStore::Open(dir.path());
  PrefsAutosave autosave(*store);
  store->SetInt("Coins", 150);
  autosave.OnFrameBegin(1.5);
  autosave.Flush();  // the window lost the focus
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins"), 150);
  store->SetInt("Coins", 200);
  autosave.OnFrameBegin(1.0);
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins"), 150) << "the timer was not restarted";
  autosave.OnFrameBegin(1.0);
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins"), 200);
}

TEST(AutosaveFlush, AFailedSaveIsRetriedAfterTheDelayNotEveryFrame) {
  test::TempDir dir;
  auto store = PrefsStore::Open(dir.path());
  PrefsAutosave autosave(*store);
  store->SetInt("Coins", 150);
  // Another connection holds the write lock past the store's lock wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  CaptureLogSink log;
  auto token = Log::Attach(log);
  for (int i = 0; i < 120; ++i) autosave.OnFrameBegin(kFrame);
  EXPECT_EQ(log.Count("stay pending"), 1);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // After one failure the next try waits twice the delay.
  for (int i = 0; i < 239; ++i) autosave.OnFrameBegin(kFrame);
  EXPECT_FALSE(PrefsStore::Open(dir.path())->HasKey("Coins"));
  autosave.OnFrameBegin(kFrame);
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins"), 150);
  EXPECT_EQ(log.Count("after 1 failed attempt(s)"), 1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A disk that fills up during play and stays full: the game keeps trying as long as it runs,
// waiting longer after each failure (2, 4, 8 … s, then every minute) with one log line for the
// whole outage, and the first try after space comes back saves everything.
TEST(AutosaveFlush, ADiskThatStaysFullIsRetriedWithALongerWaitEachTimeAndLoggedOnce) {
  test::TempDir dir;
  test::RunInChild([&]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = PrefsStore::Open(dir.path());
    PrefsAutosave autosave(*store);
    store->SetInt("Coins", 150);
    CaptureLogSink log;
    auto token = Log::Attach(log);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};  // no file may grow, as on a full disk
    setrlimit(RLIMIT_FSIZE, &full);
    std::string failures;
    // Ten minutes of play: tries at 2, 6, 14, 30, 62 s and then every 60 s, 13 in all.
    for (int i = 0; i < 600 * 60; ++i) autosave.OnFrameBegin(kFrame);
    if (store->failedSaves() != 13) {
      failures += fmt::format("{} tries in ten minutes, expected 13; ", store->failedSaves());
    }
    if (log.Lines().size() != 1 || log.Count("stay pending") != 1) {
      failures += fmt::format("{} log lines for the outage, expected 1; ", log.Lines().size());
    }
    setrlimit(RLIMIT_FSIZE, &limit);  // space again
    for (int i = 0; i < 60 * 60; ++i) autosave.OnFrameBegin(kFrame);
    if (store->hasPendingWrites() || store->failedSaves() != 0) {
      failures += "no save within a minute once there was space again; ";
    }
    if (log.Count("after 13 failed attempt(s)") != 1) failures += "the recovery is not logged; ";
    return failures;
  });
  EXPECT_EQ(PrefsStore::Open(dir.path())->GetInt("Coins"), 150);
}

}  // namespace
}  // namespace rb
