#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/Log.h"

#include "engine/store/PrefsAutosave.h"
#include "engine/store/PrefsStore.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

constexpr int kStartingCoins = 100;
constexpr int kCoinsPerClick = 1000;
constexpr int kFramesPerClick = 6;  // 0.1 s of headless play between clicks
constexpr int kClicksPerRun = 3000;
// Clicks the autosave delay spans, plus the click of the frame in which the kill lands.
constexpr int kMaxUnsavedClicks =
    static_cast<int>(PrefsAutosave::kDelaySeconds * 60 / kFramesPerClick) + 1;

// RB_WALLET_KILLS=N runs N kills instead of the default. Under AddressSanitizer every start of
// the game takes about a second, so that run kills fewer times: it looks for memory faults on the
// same paths, while the optimised run gives the kill statistics.
int KillCount() {
  const char* count = std::getenv("RB_WALLET_KILLS");
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kDefaultKills = 60;
#else
  constexpr int kDefaultKills = 200;
#endif
  return count ? std::atoi(count) : kDefaultKills;
}

// The game clicks the add-coins button every 0.1 s and says so after each click.
std::string ClickingScenario() {
  std::string text = "load main\n";
  for (int i = 0; i < kClicksPerRun; ++i) {
    text += "click Canvas/MainMenu/AddCoinsButton\nframes " + std::to_string(kFramesPerClick) +
            "\necho clicked\n";
  }
  return text;
}

TEST(WalletKill, AfterEveryKillTheBalanceIsWholeAndAtMostTheAutosaveDelayBehind) {
  const int kills = KillCount();
  constexpr unsigned kSeed = 20240612;
  std::mt19937 rng(kSeed);
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path scenario = dir.path() / "clicking.scenario";
  test::WriteBytes(scenario, ClickingScenario());

  int savedClicks = 0;  // clicks the store held after the last reopening
  int inconsistent = 0;
  int worstLag = 0;
  for (int round = 0; round < kills; ++round) {
    int clicks = 0;
    auto count = [](const std::vector<std::string>& lines) {
      return static_cast<int>(std::count(lines.begin(), lines.end(), "clicked"));
    };
    test::GameProcess game(
        {"--headless", "--data-dir", data.string(), "--scenario", scenario.string()});
    // Wait for a random number of clicks (always past one autosave), counting empty polls
    // between the last two, then poll a random share of that many more times: the kill lands
    // anywhere between two clicks, and anywhere relative to a save. Up to the click before the
    // last two the test waits on the pipe without spinning.
    const int clicksWanted = std::uniform_int_distribution<int>(kMaxUnsavedClicks + 5, 60)(rng);
    bool ended = false;
    while (clicks < clicksWanted - 2 && !ended) {
      const int got = count(game.WaitLines());
      clicks += got;
      if (got == 0) {
        int status = 0;
        ended = waitpid(game.pid(), &status, WNOHANG) == game.pid();
      }
    }
    long pollsSinceClick = 0;
    long pollsPerClick = 0;
    while (clicks < clicksWanted && !ended) {
      const int got = count(game.PollLines());
      if (got > 0) {
        clicks += got;
        pollsPerClick = pollsSinceClick;
        pollsSinceClick = 0;
      } else {
        ++pollsSinceClick;
        int status = 0;
        ended = waitpid(game.pid(), &status, WNOHANG) == game.pid();
      }
    }
    ASSERT_FALSE(ended) << "the game ended by itself in round " << round;
    const long extraPolls = std::uniform_int_distribution<long>(0, pollsPerClick)(rng);
    for (long i = 0; i < extraPolls; ++i) clicks += count(game.PollLines());
    kill(game.pid(), SIGKILL);
    const int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Lines still in the pipe were written before the kill.
    clicks += count(game.PollLines());

    CaptureLogSink log;
    auto token = Log::Attach(log);
    auto store = PrefsStore::Open(data);
    const int coins = store->GetInt("Coins", -1);
    const int saved = (coins - kStartingCoins) / kCoinsPerClick;
    // The click after the last "clicked" line may have been made, and saved, before the kill.
    const bool whole = coins >= kStartingCoins && (coins - kStartingCoins) % kCoinsPerClick == 0;
    const int made = savedClicks + clicks;
    const bool consistent =
        whole && log.Lines().empty() && saved <= made + 1 && saved >= made - kMaxUnsavedClicks;
    if (!consistent) {
      ++inconsistent;
      ADD_FAILURE() << "round " << round << ": " << coins << " coins after " << made << " clicks ("
                    << savedClicks << " saved before), " << log.Lines().size() << " log lines";
    }
    worstLag = std::max(worstLag, made - saved);
    savedClicks = saved;
  }
  std::printf(
      "kills: %d, inconsistent balances: %d, most clicks lost to a kill: %d (at most %d allowed, "
      "seed %u)\n",
      kills, inconsistent, worstLag, kMaxUnsavedClicks, kSeed);
  EXPECT_EQ(inconsistent, 0);
}

}  // namespace
}  // namespace rb
