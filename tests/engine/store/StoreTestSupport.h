#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

/// A running `ringbound` (the binary this build made, or `program`) whose standard output the
/// test reads line by line; its standard error is kept in a file when `stderrFile` is given, else
/// discarded.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile = {},
              const std::filesystem::path& program = RB_GAME_BINARY) {
    const std::string programPath = program.string();
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      const std::string errPath = stderrFile.empty() ? "/dev/null" : stderrFile.string();
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      close(fds[0]);
      std::vector<char*> argv{const_cast<char*>(programPath.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(programPath.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~GameProcess() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) close(out_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  /// Reads what is there without waiting; returns the complete lines read ("" lines included).
  std::vector<std::string> PollLines() {
    char chunk[4096];
    for (ssize_t got; (got = read(out_, chunk, sizeof chunk)) > 0;) {
      buffer_.append(chunk, got);
      output_.append(chunk, got);
    }
    std::vector<std::string> lines;
    for (size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
      lines.push_back(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
    }
    return lines;
  }
  /// Waits until the process writes more or closes its output (or a tenth of a second passes, so
  /// a caller can look at the process again), then reads like PollLines. The test's thread sleeps
  /// in the wait instead of spinning, which leaves the cores to the game it waits for.
  std::vector<std::string> WaitLines() {
    pollfd readable{out_, POLLIN, 0};
    poll(&readable, 1, 100);
    return PollLines();
  }
  /// Everything read from its standard output so far.
  const std::string& output() const { return output_; }
  /// Polls until a line equal to `line` arrives; false when the process ended first.
  bool WaitForLine(const std::string& line) {
    auto seen = [&] {
      for (const std::string& got : WaitLines()) {
        if (got == line) return true;
      }
      return false;
    };
    while (true) {
      if (seen()) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        status_ = status;
        // The line may have been written between the last read and the exit: it is still in
        // the pipe.
        return seen();
      }
    }
  }
  /// Waits for the process to end; its wait status.
  int Wait() {
    if (!waited_) {
      waitpid(pid_, &status_, 0);
      waited_ = true;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
  std::string output_;
  bool waited_ = false;
  int status_ = 0;
};

}  // namespace test
}  // namespace rb
