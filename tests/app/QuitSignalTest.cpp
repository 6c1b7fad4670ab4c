#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/PrefsStore.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

struct QuitSignalCase {
  const char* name;
  int number;
};

class PlainRunEndedBySignal : public testing::TestWithParam<QuitSignalCase> {};

// A plain run (no scenario, no frame budget) that a signal ends from outside, as a supervisor,
// `kill` or a closed terminal would: it saves what the scene wrote and says which signal it was.
TEST_P(PlainRunEndedBySignal, SavesAndExitsWith128PlusTheSignal) {
  const QuitSignalCase& c = GetParam();
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  // The log (standard error) joins standard output, so the test can wait for a log line.
  test::GameProcess game({"--headless", "--scene", "main", "--data-dir", data.string()},
                         "/dev/stdout");
  // The wallet gives a fresh data directory its starting coins while the scene starts: a
  // pending write that the autosave keeps for two real seconds.
  ASSERT_TRUE(game.WaitForLine("[info] Scene 'main' (-1) is active"))
      << "the game ended before its scene was active";
  ASSERT_EQ(kill(game.pid(), c.number), 0);
  const int status = game.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself after signal " << c.number;
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.number);
  EXPECT_EQ(PrefsStore::Open(data)->GetInt("Coins", -1), 100) << "the pending write is not saved";
}

INSTANTIATE_TEST_SUITE_P(Table, PlainRunEndedBySignal,
                         testing::Values(QuitSignalCase{"interrupt", SIGINT},
                                         QuitSignalCase{"terminate", SIGTERM},
                                         QuitSignalCase{"hangup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's output piped into a reader that has gone (`ringbound | head`): each write fails
// with EPIPE, and the run still ends as it would, with its quit save.
TEST(PipedOutput, AReaderThatHasGoneDoesNotEndTheRunBeforeItsQuitSave) {
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);  // nobody reads
  const std::string dataArg = data.string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    // Half a second of frames: the wallet's starting coins are still pending at the quit.
    execl(RB_GAME_BINARY, RB_GAME_BINARY, "--headless", "--scene", "main", "--frames", "30",
          "--data-dir", dataArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the game was ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(PrefsStore::Open(data)->GetInt("Coins", -1), 100) << "the quit save did not happen";
}

}  // namespace
}  // namespace rb
