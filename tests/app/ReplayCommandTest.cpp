/*
 * Records a 400-frame battle in the test process, writes it and altered copies to files, and runs
 * the built game on each through the shell. SetUp makes the recording; Write and Fifo prepare the
 * inputs, and Run returns the exit code with both output streams, which the table compares. The
 * codes tell apart a match (0), a difference (1) and a file that cannot be played (2).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/Replay.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using namespace fighting;

// `ringbound --replay FILE` on the built game: a replay recorded here plays back the same, a
// tampered hash is a mismatch at its frame, and a damaged or missing file is a bad file.
class ReplayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rb-replay-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::string error;
    auto content = LoadBattleContent(RB_CONTENT_DIR, "kaede", "brann", error);
    ASSERT_TRUE(content) << error;
    MatchSetup setup = MakeSetup(*content, 42);
    // The computer plays the second side, so a replay must reproduce its choices as well.
    setup.sides[1].controller = Controller::Cpu;
    BattleState state = NewBattle(*content, setup);
    ReplayRecorder recorder(*content, setup);
    for (int frame = 0; frame < 400; ++frame) {
      // Each 40 frames start with 20 of kInputRight; after that kInputLP comes on multiples of 7,
      // in the first round on frames 21, 28 and 35.
      const PlayerInput p1 = frame % 40 < 20 ? kInputRight : (frame % 7 == 0 ? kInputLP : 0);
      Step(state, *content, p1, 0);
      // Added after Step, so the recorder sees the state this input led to.
      recorder.Add(p1, 0, state);
    }
    replay_ = recorder.Recorded();
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Result {
    int code;
    std::string out;
  };
  Result Run(const std::string& file) const {
    const fs::path out = dir_ / "out.txt";
    const std::string command = "'" RB_GAME_BINARY "' --content '" RB_CONTENT_DIR "' --replay '" +
                                file + "' > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    // No process can exit with -1, so a run that did not exit normally fails its row.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  // A plain open for reading would wait here for a writer that never comes, so the row that uses
  // this also shows that the game refuses the file without hanging.
  std::string Fifo(const std::string& name) const {
    EXPECT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0);
    return (dir_ / name).string();
  }

  fs::path dir_;
  Replay replay_;
};

TEST_F(ReplayCommandTest, ExitCodesForAMatchAMismatchAndABadFile) {
  Replay tampered = replay_;
  // Flipping one bit is sure to change the hash, whatever its value; index 120 is also the frame
  // the message names.
  tampered.hashes[120] ^= 1;
  const struct {
    const char* label;
    std::string file;
    int code;
    const char* said;
  } cases[] = {
      {"match", Write("match.replay", FormatReplay(replay_)), 0, "matches (400 frames)"},
      {"mismatch", Write("tampered.replay", FormatReplay(tampered)), 1,
       "first different frame: 120"},
      {"damaged", Write("damaged.replay", "ringbound-replay 1\nfighter1\n"), 2, "line"},
      {"missing", (dir_ / "nowhere.replay").string(), 2, "nowhere.replay"},
      {"unknown stage",
       Write("stage.replay",
             [&] {
               Replay elsewhere = replay_;
               elsewhere.stage = "Moon Base";
               return FormatReplay(elsewhere);
             }()),
       2, "the replay's stage \"Moon Base\" is not the content's"},
      {"fifo", Fifo("fifo.replay"), 2, "fifo.replay is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Result result = Run(c.file);
    EXPECT_EQ(result.code, c.code) << result.out;
    EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace rb
