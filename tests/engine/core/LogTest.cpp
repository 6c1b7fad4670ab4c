/*
 * Exercises the log's level filter, formatting and three sinks by comparing what comes out of
 * them. The LogTest fixture attaches a capture sink, so the static Log calls in a test land in a
 * list that can be read back. The console, capture and file sinks are also written to directly,
 * past Log and its level. The file tests read their output back from disk, in a folder that is
 * removed before and after each test. The level is state shared by the whole process, so a test
 * that changes it relies on TearDown to restore it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace rb {
namespace {

/// Captures the log and puts the level back to Info afterwards.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { token_ = Log::Attach(log_); }
  // Without this, a test that leaves the level at Warning would hide the Info lines of the next
  // test in the same process.
  void TearDown() override { Log::SetLevel(LogLevel::Info); }

  CaptureLogSink log_;
  // Declared after log_, so it is destroyed first and the sink outlives its attachment token.
  std::shared_ptr<void> token_;
};

TEST_F(LogTest, EachLevelCarriesItsTagAndTheFormattedMessageAlone) {
  // Debug lines are hidden at the default level, so the "3 objects" line needs this.
  Log::SetLevel(LogLevel::Debug);
  Log::Debug("scene", "{} objects", 3);
  Log::Info("audio", "{}; playing without sound", "no device");
  Log::Warning("store", "key '{}' is {:.1f}", "volume", 0.5);
  // Doubled braces come out single even with no arguments, so a tagged text is always run through
  // the formatter.
  Log::Error("gl", "plain text with {{braces}}");
  // A lone argument is the message, not a tag: the line is expected with an empty tag.
  Log::Info("untagged as before");
  Log::Error(std::string("an error built as a string"));
  struct Expected {
    LogLevel level;
    const char* tag;
    const char* text;
  };
  const Expected expected[] = {
      {LogLevel::Debug, "scene", "3 objects"},
      {LogLevel::Info, "audio", "no device; playing without sound"},
      {LogLevel::Warning, "store", "key 'volume' is 0.5"},
      {LogLevel::Error, "gl", "plain text with {braces}"},
      {LogLevel::Info, "", "untagged as before"},
      {LogLevel::Error, "", "an error built as a string"},
  };
  auto lines = log_.Lines();
  // Must stop the test on a mismatch, because the loop indexes expected by the number of captured
  // lines and could run past its end.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].level, expected[i].level) << i;
    EXPECT_EQ(lines[i].tag, expected[i].tag) << i;
    EXPECT_EQ(lines[i].text, expected[i].text) << i;
  }
}

TEST_F(LogTest, LinesBelowTheLevelReachNoSink) {
  // Has to come before SetLevel, since it checks the level a test starts with.
  Log::Debug("scene", "hidden at the default level");
  Log::SetLevel(LogLevel::Warning);
  Log::Info("audio", "hidden below warning");
  Log::Warning("audio", "shown");
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_EQ(log_.Lines()[0].text, "shown");

  // Starts at a value other than Debug, so the check below proves that ParseLevel wrote it.
  LogLevel level = LogLevel::Info;
  EXPECT_TRUE(Log::ParseLevel("debug", level));
  EXPECT_EQ(level, LogLevel::Debug);
  EXPECT_FALSE(Log::ParseLevel("verbose", level));
}

TEST_F(LogTest, TheConsoleShowsLevelAndTag) {
  ConsoleLogSink console;
  testing::internal::CaptureStderr();
  console.Write(LogLevel::Warning, "audio", "no device");
  console.Write(LogLevel::Info, "", "plain");
  // An empty tag leaves out its brackets and the space after them, not just the name.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] [audio] no device\n[info] plain\n");
}

TEST(CaptureLogSinkTest, HoldsTheNewestLinesAndCountsTrackedTextOverAll) {
  // Room for three lines. Seven are written before the checks, "ad loaded 0" to "ad loaded 5" and
  // then "ad shown", so "ad loaded 4", "ad loaded 5" and "ad shown" remain.
  CaptureLogSink log(3);
  log.Write(LogLevel::Info, "", "ad loaded 0");
  log.Track("ad loaded");  // starts from the one line held
  // Five more matches on top of the one held when tracking began make the tracked total 6,
  // although only two of them are still held at the end.
  for (int i = 1; i < 6; ++i) log.Write(LogLevel::Info, "", "ad loaded " + std::to_string(i));
  log.Write(LogLevel::Info, "", "ad shown");

  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.front().text, "ad loaded 4");
  EXPECT_EQ(lines.back().text, "ad shown");
  EXPECT_EQ(log.Count("ad loaded"), 6);  // tracked: every line, held or dropped
  EXPECT_EQ(log.Count("loaded 5"), 1);   // untracked: the lines held
  EXPECT_FALSE(log.Contains("loaded 1"));
  EXPECT_TRUE(log.Contains("ad loaded"));

  // Clear also resets the tracked total: the next match counts as 1, not 7.
  log.Clear();
  EXPECT_EQ(log.Count("ad loaded"), 0);
  log.Write(LogLevel::Info, "", "ad loaded 6");
  EXPECT_EQ(log.Count("ad loaded"), 1);
}

/// A scratch folder for log files, removed afterwards.
class FileLogSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart. Tests within one process
    // share the path, which is why it is also emptied before each test.
    root_ = std::filesystem::temp_directory_path() / ("rb-logfile-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Returns the whole file, or an empty string if it can't be opened, so a missing file shows up
  // as a failed comparison in the caller.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path root_;
};

TEST_F(FileLogSinkTest, WritesStampedLinesInAFolderItMakes) {
  const std::filesystem::path file = root_ / "state" / "ringbound" / "ringbound.log";
  std::string error;
  auto sink = FileLogSink::OpenRotated(file, 3, error);
  ASSERT_TRUE(sink) << error;
  sink->Write(LogLevel::Warning, "audio", "no device");
  sink->Write(LogLevel::Info, "", "plain");
  // Flushed line by line: readable while the sink is still open.
  const std::regex expected(
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[warning\] \[audio\] no device\n)"
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] plain\n)");
  // regex_match has to cover the entire text, so a missing, extra or reordered line fails as well.
  EXPECT_TRUE(std::regex_match(Read(file), expected)) << Read(file);
}

TEST_F(FileLogSinkTest, EachOpenKeepsTheLastRunsAndDropsTheOldest) {
  const std::filesystem::path file = root_ / "ringbound.log";
  // The sink is destroyed at the end of each pass, so every open finds the file of a finished run.
  // With 3 old files kept, the fifth open leaves run 5 in the plain name, runs 4 to 2 in .1 to .3,
  // and run 1 gone.
  for (int run = 1; run <= 5; ++run) {
    std::string error;
    auto sink = FileLogSink::OpenRotated(file, 3, error);
    ASSERT_TRUE(sink) << error;
    sink->Write(LogLevel::Info, "", "run " + std::to_string(run));
  }
  const std::pair<const char*, const char*> kept[] = {
      {"ringbound.log", "run 5"},
      {"ringbound.log.1", "run 4"},
      {"ringbound.log.2", "run 3"},
      {"ringbound.log.3", "run 2"},
  };
  for (const auto& [name, run] : kept) {
    const std::string text = Read(root_ / name);
    EXPECT_NE(text.find(run), std::string::npos) << name << ": " << text;
    // Looks for a second "run" after the first one, which would mean that two runs had ended up in
    // the same file.
    EXPECT_EQ(text.find("run", text.find(run) + 1), std::string::npos) << name << ": " << text;
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "ringbound.log.4"));
}

TEST_F(FileLogSinkTest, AFolderThatCannotBeMadeIsOneLineOfError) {
  std::filesystem::create_directories(root_);
  // The temporary stream closes at the end of the statement, so a regular file already stands
  // where OpenRotated needs a folder.
  std::ofstream(root_ / "taken") << "a file where the folder would go";
  std::string error;
  EXPECT_FALSE(FileLogSink::OpenRotated(root_ / "taken" / "ringbound.log", 3, error));
  EXPECT_NE(error.find((root_ / "taken").string()), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A save failing every frame logs the same line over and over: the file holds it once and then
// how many more times it came, and never grows past its limit.
TEST_F(FileLogSinkTest, RepeatedLinesAreCountedAndTheFileStopsAtItsLimit) {
  const std::filesystem::path file = root_ / "ringbound.log";
  std::string error;
  {
    // The inner scope destroys the sink before the file is read. No different line follows the
    // last repeat, so its count has to be written by the time the sink is gone.
    auto sink = FileLogSink::OpenRotated(file, 3, error);
    ASSERT_TRUE(sink) << error;
    for (int i = 0; i < 1000; ++i) sink->Write(LogLevel::Error, "store", "saving failed");
    sink->Write(LogLevel::Info, "", "then something else");
    sink->Write(LogLevel::Info, "", "then something else");
  }
  // Of 1000 equal lines the first is written as it is and the other 999 become one count, placed
  // before the next different line. A single repeat is worded "once more".
  const std::regex expected(
      R"(\S+ \S+ \[error\] \[store\] saving failed\n)"
      R"(\S+ \S+ \[error\] \[store\] saving failed \(repeated 999 more times\)\n)"
      R"(\S+ \S+ \[info\] then something else\n)"
      R"(\S+ \S+ \[info\] then something else \(repeated once more\)\n)");
  EXPECT_TRUE(std::regex_match(Read(file), expected)) << Read(file);

  // Opening again moves the earlier file aside, so the 10,000 byte limit applies to a new one.
  // Each line below has its own number, so none is folded into a repeat count.
  auto sink = FileLogSink::OpenRotated(file, 3, error, 10'000);
  ASSERT_TRUE(sink) << error;
  for (int i = 0; i < 100'000; ++i) sink->Write(LogLevel::Info, "", "line " + std::to_string(i));
  // Unlimited, the lines would take millions of bytes. The margin of 1,000 over the limit leaves
  // room for the closing notice checked next.
  EXPECT_LT(std::filesystem::file_size(file), 11'000u);
  EXPECT_NE(Read(file).find("this log file has reached 10000 bytes"), std::string::npos);
}

}  // namespace
}  // namespace rb
