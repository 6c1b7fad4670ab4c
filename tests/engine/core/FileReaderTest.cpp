/*
 * Checks both ways of reading a file with FileReader against real entries in a temporary folder:
 * Read takes it whole in one call, while Open followed by repeated Continue calls until done()
 * collects it in text(). Both take a byte limit and report a Status plus a problem text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileReader.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests within one process share the path, so TearDown has to empty it.
    dir_ = fs::temp_directory_path() / ("rb-file-reader-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // remove_all deletes symbolic links themselves and does not follow them, so the link to
  // /dev/zero is no danger to its target.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Whatever sits at the name, the read returns at once: a link to an endless device, a FIFO
// nobody writes to and a folder are refused, as is a file over the limit.
TEST_F(FileReaderTest, OnlyRegularFilesWithinTheLimitAreRead) {
  std::ofstream(dir_ / "small.txt") << "twelve bytes";
  // One byte over the limit of 100 passed to Read below.
  std::ofstream(dir_ / "large.txt") << std::string(101, 'x');
  fs::create_symlink("/dev/zero", dir_ / "zero");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  const struct {
    const char* name;
    FileReader::Status status;
    const char* text;
    const char* problem;
  } cases[] = {
      {"small.txt", FileReader::Status::Read, "twelve bytes", ""},
      {"large.txt", FileReader::Status::Refused, "", "is larger than 100 bytes"},
      {"zero", FileReader::Status::Refused, "", "is not a regular file"},
      {"fifo", FileReader::Status::Refused, "", "is not a regular file"},
      {"folder", FileReader::Status::Refused, "", "is not a regular file"},
      {"missing", FileReader::Status::Missing, "", "does not exist"},
      {"dangling", FileReader::Status::Missing, "", "does not exist"},
  };
  for (const auto& c : cases) {
    // Starts non-empty to show that a refused or missing file leaves no old text behind.
    std::string text = "stale", problem;
    EXPECT_EQ(FileReader::Read(dir_ / c.name, 100, text, problem), c.status) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

// The limit is inclusive, and an empty file counts as read, not missing. The second read reuses
// `text`, so it must also clear the 100 bytes of the first.
TEST_F(FileReaderTest, AFileOfExactlyTheLimitAndAnEmptyFileAreRead) {
  std::ofstream(dir_ / "exact.txt") << std::string(100, 'y');
  std::ofstream(dir_ / "empty.txt");
  std::string text, problem;
  EXPECT_EQ(FileReader::Read(dir_ / "exact.txt", 100, text, problem), FileReader::Status::Read);
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(FileReader::Read(dir_ / "empty.txt", 100, text, problem), FileReader::Status::Read);
  EXPECT_TRUE(text.empty());
}

// Read a part at a time, a file comes in whole after as many parts as it needs; one that grows
// past the limit between two parts is refused.
TEST_F(FileReaderTest, AFileReadInPartsIsTheWholeFile) {
  std::string whole;
  for (int i = 0; i < 1000; ++i) whole += std::to_string(i) + ",";
  std::ofstream(dir_ / "parts.txt") << whole;
  FileReader reader;
  std::string problem;
  ASSERT_EQ(reader.Open(dir_ / "parts.txt", 10'000, problem), FileReader::Status::Read);
  int parts = 0;
  // The count only bounds the loop, so a reader that never gets done fails the test instead of
  // hanging it.
  while (!reader.done() && parts < 10'000) {
    ASSERT_EQ(reader.Continue(100, problem), FileReader::Status::Read) << problem;
    ++parts;
  }
  EXPECT_EQ(reader.text(), whole);
  // The text is 3890 bytes: 2890 digits and 1000 commas. That makes 38 full parts and a last one
  // of 90 bytes, 39 in all.
  EXPECT_EQ(parts, static_cast<int>(whole.size() / 100 + 1));

  std::ofstream(dir_ / "growing.txt") << std::string(50, 'g');
  ASSERT_EQ(reader.Open(dir_ / "growing.txt", 100, problem), FileReader::Status::Read);
  ASSERT_EQ(reader.Continue(10, problem), FileReader::Status::Read);
  // The file had 50 bytes when opened and now has 150, so the check made by Open is not enough and
  // Continue must enforce the limit too. Which later call refuses is left open.
  std::ofstream(dir_ / "growing.txt", std::ios::app) << std::string(100, 'g');
  FileReader::Status status = FileReader::Status::Read;
  while (status == FileReader::Status::Read && !reader.done())
    status = reader.Continue(10, problem);
  EXPECT_EQ(status, FileReader::Status::Refused);
  EXPECT_EQ(problem, "is larger than 100 bytes");
}

}  // namespace
}  // namespace rb
