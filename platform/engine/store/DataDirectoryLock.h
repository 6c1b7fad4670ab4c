#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace rb {

/// An exclusive hold on a data directory for the life of the process, so two running games never
/// share one store: an advisory lock (flock) on the file "ringbound.lock" in the directory, which
/// names the holder's process id. The kernel drops the lock when the process ends, however it
/// ends, so a crashed game never leaves the directory locked.
class DataDirectoryLock {
 public:
  /// Name of the lock file inside the data directory.
  static constexpr const char* kFileName = "ringbound.lock";

  enum class State {
    Held,         ///< this process holds the directory
    InUse,        ///< another process holds it
    Unavailable,  ///< no lock could be taken (for example a read-only directory without a lock
                  ///< file); the caller may go on unlocked
  };

  /// Holds nothing.
  DataDirectoryLock() = default;
  /// Creates `directory` when missing and tries to lock it without waiting. Logs when no lock
  /// could be taken; an InUse result is the caller's to report.
  static DataDirectoryLock Acquire(const std::filesystem::path& directory);

  ~DataDirectoryLock();
  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  State state() const { return state_; }
  /// The process holding the directory when InUse, or 0 when it did not say.
  pid_t holder() const { return holder_; }
  /// One line: who holds the directory (InUse) or why it could not be locked (Unavailable);
  /// empty when Held.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  pid_t holder_ = 0;
  std::string problem_;
};

}  // namespace rb
