#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "engine/store/PrefsStore.h"

namespace rb {

/// Shows an entry in a failed expectation as key, kind and value.
inline void PrintTo(const PrefsStore::Entry& e, std::ostream* os) {
  *os << '"' << e.key << "\" = ";
  if (e.isInt) {
    *os << e.intValue;
  } else {
    *os << '"' << e.stringValue << '"';
  }
}

namespace test {

/// A fresh directory under the system temp directory, removed with its contents afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rb-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path File() const { return path_ / "prefs.sqlite"; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs `body` in a forked child and reports what it returns (empty means it passed) as a test
/// failure here. For conditions that must not leak into the test process: dropped privileges,
/// resource limits, the process-wide state of a signal.
inline void RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    const std::string failure = body();
    const bool written =
        write(fds[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::string failure;
  char chunk[512];
  for (ssize_t got; (got = read(fds[0], chunk, sizeof chunk)) > 0;) failure.append(chunk, got);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process did not finish";
  EXPECT_EQ(failure, "");
}

}  // namespace test
}  // namespace rb
