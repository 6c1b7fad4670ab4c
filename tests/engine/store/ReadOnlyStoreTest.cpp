/*
 * Checks how the store behaves when its progress can be read but not written: a read-only file, a
 * read-only directory, or a disk on which no write succeeds. The parent saves known progress and
 * tightens the permissions, then a child process gives up root rights, opens the store and returns
 * its failures as text, empty when there are none. Afterwards the parent restores the permissions
 * and checks that the file still holds the old progress. The last test does the same with the
 * whole game, driven by a scenario script.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

#include "engine/store/PrefsStore.h"

#include "tests/engine/store/StoreTestSupport.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using Entry = PrefsStore::Entry;

constexpr uid_t kNobody = 65534;

// Has to match what both functions below save, in key order: upper case sorts before lower case.
const std::vector<Entry> kSaved = {{"Coins", true, 750, ""}, {"name", false, 0, "Ryu"}};

// The store is closed on return, which leaves the save in the main file, unlike the crash variant
// below.
void WriteSavedProgress(const fs::path& dir) {
  auto store = PrefsStore::Open(dir);
  store->SetInt("Coins", 750);
  store->SetString("name", "Ryu");
  store->Save();
}

// A game that saved and then died: its write-ahead log still holds the save.
void WriteSavedProgressAndCrash(const fs::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    // release() gives up ownership so that no destructor runs; a normal close would move the
    // write-ahead log into the main file and remove it.
    auto store = PrefsStore::Open(dir).release();  // never closed
    store->SetInt("Coins", 750);
    store->SetString("name", "Ryu");
    store->Save();
    _exit(0);
  }
  int status = 0;
  // Waits until the child is gone, and its file locks with it, before the caller touches the
  // files.
  waitpid(child, &status, 0);
}

// Gives every file under `dir` to the player the child runs as (root ignores permissions).
void HandToPlayer(const fs::path& dir) {
  // Without root the child runs as the same user, who already owns the files.
  if (geteuid() != 0) return;
  if (chown(dir.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << dir;
  // Goes one level deep, so the contents of a nested folder need a call of their own, as the game
  // test makes for `data`.
  for (const auto& item : fs::directory_iterator(dir)) {
    if (chown(item.path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << item;
  }
}

// Returns an error text, or an empty string on success, in the form the child functions below hand
// on.
std::string BecomePlayer() {
  if (geteuid() != 0) return "";
  // The group has to change first, because after setuid the process no longer has the right to
  // change it. For root, setuid also gives up the way back, so this belongs in a child process.
  if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return "could not drop root privileges";
  return "";
}

struct ReadOnlyCase {
  const char* name;
  void (*save)(const fs::path& dir);
  fs::perms filePerms;
  fs::perms dirPerms;
  bool fullDisk;  // no file may grow: every write fails as on a full disk
};

class StoreThatCannotBeWritten : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(StoreThatCannotBeWritten, ShowsTheSavedProgressSaysOnceItWillNotSaveAndStaysQuiet) {
  const ReadOnlyCase& c = GetParam();
  test::TempDir dir;
  c.save(dir.path());
  // The permission sets below grant rights to the owner alone, so the child must own the files to
  // be able to read them.
  HandToPlayer(dir.path());
  fs::permissions(dir.File(), c.filePerms);
  fs::permissions(dir.path(), c.dirPerms);

  // Dropping root and limiting file sizes would last for the rest of the test program, so both
  // happen in a child. Expectations that fail there would not reach the parent, hence the
  // collected text.
  test::RunInChild([&]() -> std::string {
    if (std::string error = BecomePlayer(); !error.empty()) return error;
    if (c.fullDisk) {
      // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
      // lets the write fail with an error the store can handle.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit none{0, 0};
      setrlimit(RLIMIT_FSIZE, &none);
    }
    CaptureLogSink log;
    auto token = Log::Attach(log);
    auto store = PrefsStore::Open(dir.path());
    std::string failures;
    if (store->Entries() != kSaved) {
      failures +=
          fmt::format("the saved progress is not shown ({} entries); ", store->Entries().size());
    }
    if (!store->readOnly()) failures += "the store does not say it is read-only; ";
    // Taken before any Save, so the warning has to come from Open itself.
    const std::vector<CaptureLogSink::Line> lines = log.Lines();
    if (lines.size() != 1 ||
        lines.front().text.find("progress will not be saved this session") == std::string::npos ||
        lines.front().text.find(dir.File().string()) == std::string::npos) {
      failures += fmt::format("expected one line saying progress will not be saved, got {}: {}; ",
                              lines.size(), lines.empty() ? "" : lines.front().text);
    }
    // Two rounds of write and save, so that a warning repeated on every save would raise the line
    // count above 1.
    store->SetInt("Coins", 800);
    store->Save();
    store->SetInt("Coins", 850);
    store->Save();
    if (store->GetInt("Coins") != 850) failures += "a write is not visible; ";
    // Saves that cannot reach the disk must still clear the pending state, or the store would look
    // unsaved for the whole session.
    if (store->hasPendingWrites()) failures += "saves leave the writes pending; ";
    if (log.Lines().size() != 1) failures += "a save logged; ";
    return failures;
  });

  // Gives the write permissions back so that the store can be opened normally again.
  fs::permissions(dir.path(), fs::perms::owner_all);
  fs::permissions(dir.File(), fs::perms::owner_read | fs::perms::owner_write);
  // The file must still say 750: neither 800 nor 850 may have reached it.
  EXPECT_EQ(PrefsStore::Open(dir.path())->Entries(), kSaved) << "the file changed";
}

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read;
constexpr fs::perms kWritableFile = fs::perms::owner_read | fs::perms::owner_write;
// Keeps the execute bit, without which the files inside could not be reached. What is missing is
// the right to create files, which SQLite needs for its journal or write-ahead log.
constexpr fs::perms kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec;
constexpr fs::perms kWritableDir = fs::perms::owner_all;

// In the crash cases the save still sits in the write-ahead log, so the store has to read it from
// there although it can write nothing back.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreThatCannotBeWritten,
    testing::Values(
        ReadOnlyCase{"ReadOnlyFile", WriteSavedProgress, kReadOnlyFile, kWritableDir, false},
        ReadOnlyCase{"ReadOnlyFileAfterACrash", WriteSavedProgressAndCrash, kReadOnlyFile,
                     kWritableDir, false},
        ReadOnlyCase{"ReadOnlyDirectory", WriteSavedProgress, kWritableFile, kReadOnlyDir, false},
        ReadOnlyCase{"FullDisk", WriteSavedProgress, kWritableFile, kWritableDir, true},
        ReadOnlyCase{"FullDiskAfterACrash", WriteSavedProgressAndCrash, kWritableFile, kWritableDir,
                     true}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// The game binary and its content, copied where the player the child runs as can reach them:
// the build folder may sit under a folder only its owner can enter (a checkout in a private
// temporary folder).
fs::path CopyGameInto(const fs::path& dir) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  fs::copy_file(RB_GAME_BINARY, bin / "ringbound");
  fs::copy(RB_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  return bin / "ringbound";
}

// End to end: the game on a read-only data directory shows the saved wallet and plays on.
TEST(ReadOnlyDataDirectory, TheGameShowsTheSavedCoinsAndSaysItWillNotSave) {
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  WriteSavedProgress(data);
  const fs::path scenario = dir.path() / "wallet.scenario";
  // The button adds 1000, so 750 becomes 1750 on screen although nothing can be saved. "echo done"
  // marks the end of the script for the parent process to wait for.
  test::WriteBytes(scenario,
                   "load main\n"
                   "expect text Canvas/MainMenu/Wallet/CoinsLabel \"750\"\n"
                   "click Canvas/MainMenu/AddCoinsButton\n"
                   "expect text Canvas/MainMenu/Wallet/CoinsLabel \"1750\"\n"
                   "expect logcount 1 \"progress will not be saved this session\"\n"
                   "save\n"
                   "echo done\n");
  const fs::path game = CopyGameInto(dir.path());
  const fs::path errors = dir.path() / "stderr.txt";
  HandToPlayer(dir.path());
  HandToPlayer(data);
  // Restricts the data folder alone; the player can still write elsewhere under `dir`, where the
  // error output, cache and state go.
  fs::permissions(data, kReadOnlyDir);

  test::RunInChild([&]() -> std::string {
    if (std::string error = BecomePlayer(); !error.empty()) return error;
    // The navigation cache and the state folder too, so the run touches nothing outside.
    setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    test::GameProcess process({"--headless", "--data-dir", data.string(), "--content",
                               (dir.path() / "content").string(), "--scenario", scenario.string()},
                              errors, game);
    const bool done = process.WaitForLine("done");
    const int status = process.Wait();
    // Collects output that arrived between the "done" line and the exit, so the failure message
    // below is complete.
    process.PollLines();
    // Seeing "done" is not enough: the game must also have exited by itself, not by a signal, and
    // with status 0.
    if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return fmt::format(
          "the scenario failed on the read-only data directory (wait status {}); its standard "
          "output:\n{}\nits standard error:\n{}",
          status, process.output(), test::ReadBytes(errors));
    }
    return "";
  });
  fs::permissions(data, kWritableDir);
  // The 1750 shown on screen must not have reached the file.
  EXPECT_EQ(PrefsStore::Open(data)->GetInt("Coins"), 750);
}

}  // namespace
}  // namespace rb
