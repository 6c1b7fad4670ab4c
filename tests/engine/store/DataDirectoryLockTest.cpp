/*
 * Checks that a data directory has one owner at a time, first through DataDirectoryLock objects
 * inside the test process and then through whole game processes. The lock tests acquire inside a
 * temporary directory and read back the state, the holder, the problem text and the lock file's
 * bytes. The process test parks one game in a waiting scenario, starts a second with other folder
 * arguments and judges it by its exit status and stderr. The first game must have printed its
 * ready line before the second starts, or the two would race for the folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

#include "engine/store/DataDirectoryLock.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using State = DataDirectoryLock::State;

TEST(DataDirectoryLock, OneHolderAtATimeNamedByItsProcessId) {
  test::TempDir dir;
  const fs::path data = dir.path() / "ringbound";  // created by the lock
  const std::string pid = std::to_string(getpid());
  {
    // The inner scope bounds the lives of all the locks taken in it, so the acquire after the
    // closing brace shows that destruction alone gives the folder back.
    DataDirectoryLock first = DataDirectoryLock::Acquire(data);
    ASSERT_EQ(first.state(), State::Held);
    EXPECT_EQ(first.problem(), "");
    EXPECT_EQ(test::ReadBytes(data / DataDirectoryLock::kFileName), pid + "\n");

    // flock conflicts between two opens of the file even in one process.
    DataDirectoryLock second = DataDirectoryLock::Acquire(data);
    EXPECT_EQ(second.state(), State::InUse);
    EXPECT_EQ(second.holder(), getpid());
    EXPECT_NE(second.problem().find(data.string()), std::string::npos) << second.problem();
    EXPECT_NE(second.problem().find("(pid " + pid + ")"), std::string::npos) << second.problem();

    // Both `first` and `moved` are alive for the next check, so it catches a move that drops the
    // lock on the way, not which of the two objects owns it.
    DataDirectoryLock moved = std::move(first);
    EXPECT_EQ(DataDirectoryLock::Acquire(data).state(), State::InUse) << "a move let go";
  }
  EXPECT_EQ(DataDirectoryLock::Acquire(data).state(), State::Held);
}

TEST(DataDirectoryLock, ALockFileLeftByAnEndedGameDoesNotBlock) {
  test::TempDir dir;
  // The old content is longer than a pid line, so the exact comparison below also fails if the new
  // pid is written over the start and the old tail stays.
  test::WriteBytes(dir.path() / DataDirectoryLock::kFileName, "999999999\nleft over");
  DataDirectoryLock lock = DataDirectoryLock::Acquire(dir.path());
  EXPECT_EQ(lock.state(), State::Held);
  EXPECT_EQ(test::ReadBytes(dir.path() / DataDirectoryLock::kFileName),
            std::to_string(getpid()) + "\n");
}

TEST(DataDirectoryLock, AFolderThatCannotHoldALockFileIsUsedUnlockedWithALogLine) {
  test::TempDir dir;
  test::WriteBytes(dir.path() / "blocker", "a file where a directory should be");
  CaptureLogSink log;
  auto token = Log::Attach(log);
  // A regular file sits in the middle of this path, so creating the folder fails for every user,
  // including root, whom permission bits would not stop.
  DataDirectoryLock lock = DataDirectoryLock::Acquire(dir.path() / "blocker" / "ringbound");
  EXPECT_EQ(lock.state(), State::Unavailable);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().text.find("without a lock"), std::string::npos);
}

// ---- Two running games ----

struct SecondGameCase {
  const char* name;
  bool sameDataDir;         // else its own --data-dir
  bool scenarioScratchDir;  // a scenario run without --data-dir gets a private folder
  bool refused;
};

class SecondGame : public testing::TestWithParam<SecondGameCase> {};

TEST_P(SecondGame, IsRefusedOnlyOnTheFolderTheFirstOneUses) {
  const SecondGameCase& c = GetParam();
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path hold = dir.path() / "hold.scenario";
  // The first game prints "ready" and then waits, which keeps it running, and its folder in use,
  // while the second one comes and goes.
  test::WriteBytes(hold, "echo ready\nwait 86400\n");
  const fs::path quick = dir.path() / "quick.scenario";
  test::WriteBytes(quick, "frames 2\n");

  test::GameProcess first({"--headless", "--data-dir", data.string(), "--scenario", hold.string()});
  ASSERT_TRUE(first.WaitForLine("ready")) << "the first game did not start";

  std::vector<std::string> args = {"--headless"};
  // Without --data-dir there is no folder to choose, so sameDataDir has no effect when
  // scenarioScratchDir is set.
  if (!c.scenarioScratchDir) {
    args.push_back("--data-dir");
    args.push_back((c.sameDataDir ? data : dir.path() / "other").string());
  }
  args.push_back("--scenario");
  args.push_back(quick.string());
  const fs::path errors = dir.path() / "second.err";
  test::GameProcess second(args, errors);
  const int status = second.Wait();
  // WEXITSTATUS means something only after a normal exit; a second game ended by a signal stops
  // the test here.
  ASSERT_TRUE(WIFEXITED(status));
  const std::string stderrText = test::ReadBytes(errors);
  if (c.refused) {
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string expected = "ringbound: the data directory " + data.string() +
                                 " is in use by another running game (pid " +
                                 std::to_string(first.pid()) + ")";
    // rfind with position 0 can match only at the very start, so this is a prefix test and leaves
    // the text after the pid free.
    EXPECT_EQ(stderrText.rfind(expected, 0), 0u) << stderrText;
    // One newline in the whole output means the refusal is a single line with nothing logged
    // around it.
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << stderrText;
    EXPECT_EQ(stderrText.find("in use"), std::string::npos) << stderrText;
  }
}

INSTANTIATE_TEST_SUITE_P(Store, SecondGame,
                         testing::Values(SecondGameCase{"SameDataDir", true, false, true},
                                         SecondGameCase{"OtherDataDir", false, false, false},
                                         SecondGameCase{"ScenarioScratchDir", false, true, false}),
                         [](const testing::TestParamInfo<SecondGameCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace rb
