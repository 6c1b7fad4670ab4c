/*
 * Checks how scenario runs end, at two levels. The first table runs failing scenarios inside the
 * test process through Application and ScenarioRunner and looks for the line number and reason on
 * standard error. The later tests start the built game through the shell, with a private folder as
 * its TMPDIR, and check exit codes, messages, the store a signalled run leaves and the clearing of
 * scratch folders. Both levels write the scenario to a file first, and the store is opened only
 * after the run that wrote it has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/PrefsStore.h"

#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

/// A scenario whose last line fails: the run exits 1 naming that line and what differed.
struct FailingLine {
  const char* label;
  const char* scenario;  // lines before the failing one may set the scene up
  // Counted from 1 in the scenario file. Lines inside a repeat block count once, however often
  // they run.
  int line;
  const char* expected;  // a fragment of the message
};

// From the main menu into a versus battle against the computer.
#define RB_TO_VERSUS_BATTLE                                                                       \
  "frames 2\nclick Canvas/MainMenu/VersusButton\nwait 0.6\nclick Canvas/VersusScreen/CpuButton\n" \
  "wait 0.6\nbutton down Submit\nframes 1\nbutton up Submit\nframes 2\nbutton down Submit\n"      \
  "frames 1\nbutton up Submit\nwait 1.4\nbutton down Submit\nframes 1\nbutton up Submit\n"        \
  "wait 3.2\nexpect active Canvas/BattleInterface\n"
// Has to equal the number of newlines in the macro above. A row that appends one line expects its
// failure at 18 + 1 = 19, so adding or removing a step there means changing this too.
constexpr int kToVersusBattleLines = 18;

class ScenarioFailureTest : public ::testing::TestWithParam<FailingLine> {};

TEST_P(ScenarioFailureTest, StopsAtTheLineAndSaysWhatDiffered) {
  const FailingLine& c = GetParam();
  // Rows of one process share this path, which works because they run one after the other and each
  // removes the folder at its end.
  const auto dir =
      std::filesystem::temp_directory_path() / ("rb-scenario-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "case.scenario";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // runner opens the file.
  std::ofstream(file) << c.scenario;
  CommandLine cl;
  cl.headless = true;
  cl.scene = "main";
  // A fresh store for each row: the expected coin totals build on the 100 coins a new wallet
  // starts with.
  cl.dataDir = dir / "data";
  Application app(cl);
  ASSERT_TRUE(app.Start());
  ScenarioRunner runner(app);
  ::testing::internal::CaptureStderr();
  const int code = runner.Run(file);
  // Ends the capture before the checks, so their own failure messages reach the real standard
  // error.
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The app goes first, because its data directory lies in the folder that is removed next.
  app.Shutdown();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("case.scenario:" + std::to_string(c.line) + ":"), std::string::npos) << err;
  EXPECT_NE(err.find(c.expected), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioFailureTest,
    ::testing::Values(
        FailingLine{"query set as a field",
                    "frames 1\nset field AppController AppController.Coins 5\n", 2,
                    "AppController.Coins is read-only"},
        FailingLine{"value differs", "expect value CurrencyManager CurrencyManager.GetCoins 99\n",
                    1, "CurrencyManager.GetCoins of 'CurrencyManager' is 100, expected 99"},
        FailingLine{"query read as a field",
                    "expect field CurrencyManager CurrencyManager.GetCoins 100\n", 1,
                    "is a read-only query; read it with expect value"},
        FailingLine{"outside the tolerance",
                    "set field EventManager Transform.position [1, 2, 3]\n"
                    "expect field EventManager Transform.position (1, 2, 3.01) ~0.001\n",
                    2, "is (1, 2, 3), expected (1, 2, 3.01) within 0.001"},
        FailingLine{"object present", "expect missing Canvas/MainMenu/Wallet\n", 1,
                    "an object is at path 'Canvas/MainMenu/Wallet'"},
        FailingLine{"log lines out of order",
                    "echo x\nclick Canvas/MainMenu/AddCoinsButton\n"
                    "expect logorder \"is active\" \"Loading scene\"\n",
                    3, "after a line with \"is active\""},
        FailingLine{"unknown member of a family", "expect colour Canvas red\n", 1,
                    "usage: expect active|ad|disabled|enabled|field|"},
        FailingLine{"bad scene JSON value", "set field Canvas/FpsLabel Text.fontSize [1]\n", 1,
                    "Text.fontSize of 'Canvas/FpsLabel': wrong type"},
        FailingLine{"wait forever", "wait inf\n", 1, "usage: wait SECONDS (0 to 86400"},
        FailingLine{"wait for no number", "wait nan\n", 1, "usage: wait SECONDS (0 to 86400"},
        FailingLine{"wait past any frame count", "wait 1e308\n", 1, "usage: wait SECONDS"},
        FailingLine{"wait past a day", "frames 1\nwait 40000000\n", 2, "usage: wait SECONDS"},
        FailingLine{"frame time too short to count", "frametime 1e-300\n", 1,
                    "usage: frametime SECONDS (0.0001 to 1)"},
        FailingLine{"typing with no field focused", "frames 1\ntype \"Rin\"\n", 2,
                    "no input field has the typing focus"},
        FailingLine{"clock past the last day", "clock advance 1e308h\n", 1,
                    "moves the clock past 0001/01/01 .. 9999/12/31"},
        FailingLine{"clock before the first day",
                    "clock set \"0001/01/01 01:00:00\"\n"
                    "clock advance -2h\n",
                    2, "moves the clock past"},
        FailingLine{"clock just past the end",
                    "clock set \"9999/12/31 23:00:00\"\n"
                    "clock advance 1h\n",
                    2, "moves the clock past"},
        FailingLine{"after a repeated click",
                    "repeat 3\nclick Canvas/MainMenu/AddCoinsButton\nend\n"
                    "expect value CurrencyManager CurrencyManager.GetCoins 99\n",
                    4, "is 3100, expected 99"},
        FailingLine{"after nested repeats",
                    "repeat 2\nrepeat 2\nclick Canvas/MainMenu/AddCoinsButton\nend\nend\n"
                    "expect value CurrencyManager CurrencyManager.GetCoins 99\n",
                    6, "is 4100, expected 99"},
        FailingLine{"repeat without a count", "repeat\nend\n", 1, "usage: repeat N"},
        FailingLine{"repeat zero times", "repeat 0\nend\n", 1, "usage: repeat N"},
        FailingLine{"end without repeat", "frames 1\nend\n", 2, "end without repeat"},
        FailingLine{"repeat without end", "frames 1\nrepeat 2\nframes 1\n", 2,
                    "this repeat block has no end"},
        FailingLine{"static value differs", "expect value LevelManager.SelectedLevel 3\n", 1,
                    "LevelManager.SelectedLevel is 0, expected 3"},
        FailingLine{"no such static", "expect value LevelManager.Level 1\n", 1,
                    "LevelManager has no static 'Level' (it has Cid, Stageid, SelectedLevel"},
        FailingLine{"static without a value", "expect value customLevelSelection.mode\n", 1,
                    "or expect value TYPE.STATIC VALUE"},
        FailingLine{"component enabled", "expect disabled Canvas/MainMenu/CareerButton Button\n", 1,
                    "the Button of 'Canvas/MainMenu/CareerButton' is enabled"},
        FailingLine{"component disabled",
                    "frames 2\nclick Canvas/MainMenu/CareerButton\nwait 1.2\n"
                    "expect enabled Canvas/StageSelection/LevelMap/Continent1 Outline\n",
                    4, "the Outline of 'Canvas/StageSelection/LevelMap/Continent1' is disabled"},
        FailingLine{"enabled of no behaviour", "expect enabled Canvas Canvas\n", 1,
                    "Canvas has no enabled switch"},
        FailingLine{"enabled without a type", "expect enabled Canvas\n", 1,
                    "usage: expect enabled PATH TYPE"},
        FailingLine{"text does not match",
                    "frames 2\nexpect textmatch Canvas/MainMenu/Wallet/CoinsLabel \"[a-z]+\"\n", 2,
                    "is \"100\", which does not match \"[a-z]+\""},
        FailingLine{"bad pattern", "expect textmatch Canvas/MainMenu/Wallet/CoinsLabel \"[0-9\"\n",
                    1, "\"[0-9\" is not a regular expression"},
        FailingLine{"pattern that backtracks",
                    "set field Canvas/FpsLabel Text.text aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
                    "expect textmatch Canvas/FpsLabel \"(a|a)*b\"\n",
                    2, "which does not match \"(a|a)*b\""},
        FailingLine{"back-reference", "expect textmatch Canvas/FpsLabel \"(a)\\1\"\n", 1,
                    "is not a regular expression"},
        FailingLine{"battle end without a battle", "battle end p1 10\n", 1,
                    "battle end: no match is running"},
        FailingLine{"battle end for nobody", "battle end p3 10\n", 1,
                    "usage: battle end p1|p2 TIMELEFT"},
        FailingLine{"battle end at no time", "battle end p1 nan\n", 1,
                    "usage: battle end p1|p2 TIMELEFT"},
        FailingLine{"battle end past the round", RB_TO_VERSUS_BATTLE "battle end p2 60.5\n",
                    kToVersusBattleLines + 1, "TIMELEFT 60.5 is outside the round's 0 .. 60 s"},
        FailingLine{"life differs",
                    RB_TO_VERSUS_BATTLE
                    "expect value Canvas/BattleInterface/Session BattleSession.player2Life 1\n",
                    kToVersusBattleLines + 1,
                    "BattleSession.player2Life of "
                    "'Canvas/BattleInterface/Session' is "},
        FailingLine{"int beyond 32 bits", "set pref Coins 99999999999\n", 1,
                    "99999999999 is outside the range of a stored int"},
        FailingLine{"negative int beyond 32 bits", "set pref Coins -2147483649\n", 1,
                    "outside the range of a stored int"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "back-reference" becomes
      // back_reference. Labels must still differ after this, since duplicate names are refused.
      // The cast is needed because isalnum is undefined for negative char values.
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

/// Runs the built game binary headless on files in a private folder, which is also its TMPDIR.
class GameBinaryTest : public ::testing::Test {
 protected:
  struct Result {
    int code;
    std::string err;  // standard error
  };

  void SetUp() override {
    // One folder per test and process; a parameterised test's name has a '/'.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Left in, the slash would make two folder levels, and TearDown would remove only the inner
    // one.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-binary-test-" + std::to_string(::getpid()) + "-" + name);
    // A killed process with the same id may have left files here, and leftovers would disturb
    // tests that look at what the folder holds.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// "{dir}" in `text` names the private folder.
  std::string Expand(std::string text) const {
    // Each pass replaces the first mark still present, and 5 is the length of "{dir}". The loop
    // ends because the folder's own path does not contain the mark.
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) {
      text.replace(at, 5, dir_.string());
    }
    return text;
  }
  // The contents are expanded as well, so a scenario or scene can name files in the private
  // folder.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << Expand(text);
  }
  // The arguments go in unquoted, so the shell splits them into words, and a folder path put into
  // them must not hold spaces. Standard input is /dev/null, so the game cannot wait for typing,
  // and standard output is dropped: only messages on standard error can be checked.
  Result Run(const std::string& args, const std::string& tmpdir = "{dir}") const {
    const std::string err = (dir_ / "stderr.txt").string();
    const std::string command = "env TMPDIR='" + Expand(tmpdir) +
                                "' '" RB_GAME_BINARY "' --headless " + Expand(args) +
                                " < /dev/null > /dev/null 2> '" + err + "'";
    const int status = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    // The game's exit code arrives through env and the shell. A shell that did not exit normally
    // gives -1, which no row expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
  }

  std::filesystem::path dir_;
};

/// A run that must end with `code`, saying `said` on standard error (and not `unsaid`).
struct BinaryRun {
  const char* label;
  const char* scenario;  // written to {dir}/case.scenario when set
  const char* args;
  // Passed as TMPDIR after expansion; two rows point it at a missing folder and at a regular file.
  const char* tmpdir;
  int code;
  const char* said;
  // Searched for as written: "{dir}" is expanded in the text above but not in this one.
  const char* unsaid;  // or nullptr
  bool oneLine;        // standard error is that one line
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GameBinaryRunTest : public GameBinaryTest, public ::testing::WithParamInterface<BinaryRun> {};

TEST_P(GameBinaryRunTest, EndsWithItsCodeAndSaysWhy) {
  const BinaryRun& c = GetParam();
  if (c.scenario) Write("case.scenario", c.scenario);
  Write("broken.json",
        R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "Nope"}]}]})");
  const Result r = Run(c.args, c.tmpdir);
  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_NE(r.err.find(Expand(c.said)), std::string::npos) << r.err;
  if (c.unsaid) {
    EXPECT_EQ(r.err.find(c.unsaid), std::string::npos) << r.err;
  }
  // Exactly one newline means the reason stands alone, with no log lines or second message around
  // it.
  if (c.oneLine) {
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Code 2 stands for a run that cannot begin: an unusable scenario file, scene or temporary
// directory. Code 1 is a scenario that began and failed at a line. A file of comments and blank
// lines counts as unusable, so an empty scenario cannot pass as a success. The last row ends with
// 0 and must log no "[error]" along the way.
INSTANTIATE_TEST_SUITE_P(
    Table, GameBinaryRunTest,
    ::testing::Values(
        BinaryRun{"a directory", nullptr, "--scenario {dir}", "{dir}", 2,
                  "ringbound: scenario {dir} is not a regular file", nullptr, true},
        BinaryRun{"dev null", nullptr, "--scenario /dev/null", "{dir}", 2,
                  "scenario /dev/null is not a regular file", nullptr, true},
        BinaryRun{"no such file", nullptr, "--scenario {dir}/none.scenario", "{dir}", 2,
                  "none.scenario does not exist", nullptr, true},
        BinaryRun{"only comments", "# nothing to do\n\n   \n", "--scenario {dir}/case.scenario",
                  "{dir}", 2, "case.scenario has no command", nullptr, true},
        BinaryRun{"temporary directory missing", "frames 1\n", "--scenario {dir}/case.scenario",
                  "{dir}/nowhere", 2, "ringbound: no usable temporary directory", nullptr, true},
        BinaryRun{"temporary directory is a file", "frames 1\n", "--scenario {dir}/case.scenario",
                  "{dir}/case.scenario", 2, "no usable temporary directory", nullptr, true},
        BinaryRun{"a failing line", "frames 1\nwait inf\n", "--scenario {dir}/case.scenario",
                  "{dir}", 1, "case.scenario:2: wait inf", nullptr, false},
        BinaryRun{"broken scene", nullptr,
                  "--scene {dir}/broken.json --frames 1 --data-dir {dir}/data", "{dir}", 2,
                  "[error] {dir}/broken.json:1: object 'X' (id 1), component 'Nope'", nullptr,
                  true},
        BinaryRun{"broken scene in a scenario", "frames 1\n",
                  "--scene {dir}/broken.json --scenario {dir}/case.scenario", "{dir}", 2,
                  "unknown component type", nullptr, true},
        BinaryRun{"main scene without the splash", nullptr,
                  "--scene main --frames 120 --data-dir {dir}/data", "{dir}", 0,
                  "[info] [ads] RewardedAdController: no AdsManager is live", "[error]", false}),
    [](const auto& info) {
      // Besides satisfying the test framework, this keeps the name fit for SetUp, which makes it
      // part of a folder name that goes through the shell.
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

/// A quit signal during a scenario: the rest is skipped, the store keeps what was written
/// before it, and the exit code says which signal it was.
struct ScenarioSignalCase {
  // Serves both as the word after the scenario's signal command and as the test's name, so it has
  // to be one the command knows.
  const char* name;
  int number;
};

class GameBinarySignalTest : public GameBinaryTest,
                             public ::testing::WithParamInterface<ScenarioSignalCase> {};

TEST_P(GameBinarySignalTest, StopsSavesAndExitsWithTheSignal) {
  const ScenarioSignalCase& c = GetParam();
  Write("case.scenario", std::string("set pref Coins 7\nsignal ") + c.name +
                             "\nset pref Coins 8\necho after the signal\n");
  // The data directory is given explicitly because a scenario's scratch store is removed when the
  // run ends, and this store has to be read afterwards.
  const Result r = Run("--data-dir {dir}/data --scenario {dir}/case.scenario");
  // A shell can also report 128 plus the number for a program the signal killed outright, so the
  // message and the saved store are needed to show an orderly end.
  EXPECT_EQ(r.code, 128 + c.number) << r.err;
  // The space after the number matters: without it, looking for signal 1 would also accept signal
  // 15.
  EXPECT_NE(r.err.find("stopped by signal " + std::to_string(c.number) + " "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("after line 2; the rest is skipped"), std::string::npos) << r.err;
  EXPECT_EQ(PrefsStore::Open(dir_ / "data")->GetInt("Coins", -1), 7)
      << "the pending write is saved; the line after the signal never ran";
}

// The expected codes are 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
INSTANTIATE_TEST_SUITE_P(Table, GameBinarySignalTest,
                         ::testing::Values(ScenarioSignalCase{"interrupt", SIGINT},
                                           ScenarioSignalCase{"terminate", SIGTERM},
                                           ScenarioSignalCase{"hangup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets up three folders with the scratch prefix, whose endings are the id of an ended process, the
// id of a running one and no id at all. One run of the game may remove only the first of them,
// plus the one it makes for itself.
TEST_F(GameBinaryTest, ScratchStoreFoldersOfEndedRunsAreClearedAtTheNextStart) {
  // A process that has ended: its pid names a folder a crashed run would leave behind.
  const pid_t ended = ::fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test process.
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  // By now the child has been waited for. Without that it would remain as a zombie, and its id
  // would still look like a running process.
  const auto stale = dir_ / ("ringbound-scenario-" + std::to_string(ended));
  const auto live = dir_ / ("ringbound-scenario-" + std::to_string(::getpid()));  // this test
  const auto foreign = dir_ / "ringbound-scenario-notes";
  for (const auto& folder : {stale, live, foreign}) {
    std::filesystem::create_directories(folder / "data");
    // A file inside makes the folder non-empty, so clearing it takes a recursive removal.
    std::ofstream(folder / "data" / "prefs.sqlite") << "x";
  }
  Write("case.scenario", "set pref Coins 5\nsave\n");
  // Run sets TMPDIR to the private folder by default, so the game looks for old folders here, and
  // no data directory is given, so it makes a scratch one of its own.
  const Result r = Run("--scenario {dir}/case.scenario");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live)) << "a running process keeps its folder";
  EXPECT_TRUE(std::filesystem::exists(foreign)) << "not a folder of ours";
  // The run took its own folder away at the end: only the two kept ones are left.
  int left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // rfind with position 0 tests for a prefix, and the result adds 0 or 1. Three folders made
    // here and one by the run, less the stale one and the run's own, leave 2.
    left += entry.path().filename().string().rfind("ringbound-scenario-", 0) == 0;
  }
  EXPECT_EQ(left, 2);
}

}  // namespace
}  // namespace rb
