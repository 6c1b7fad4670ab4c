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
    dir_ = fs::temp_directory_path() / ("rb-file-reader-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Whatever sits at the name, the read returns at once: a link to an endless device, a FIFO
// nobody writes to and a folder are refused, as is a file over the limit.
TEST_F(FileReaderTest, OnlyRegularFilesWithinTheLimitAreRead) {
  std::ofstream(dir_ / "small.txt") << "twelve bytes";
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
    std::string text = "stale", problem;
    EXPECT_EQ(FileReader::Read(dir_ / c.name, 100, text, problem), c.status) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

TEST_F(FileReaderTest, AFileOfExactlyTheLimitAndAnEmptyFileAreRead) {
  std::ofstream(dir_ / "exact.txt") << std::string(100, 'y');
  std::ofstream(dir_ / "empty.txt");
  std::string text, problem;
  EXPECT_EQ(FileReader::Read(dir_ / "exact.txt", 100, text, problem), FileReader::Status::Read);
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(FileReader::Read(dir_ / "empty.txt", 100, text, problem), FileReader::Status::Read);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace rb
