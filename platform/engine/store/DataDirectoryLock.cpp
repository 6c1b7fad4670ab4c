/*
 * Takes an flock on a file in the data directory and records the owner's process id in it. Acquire
 * ends in one of three states, and the descriptor stays open only in Held, so an open descriptor
 * means the lock is owned. Moving hands that descriptor on, and closing it gives the directory up.
 */
#include "engine/store/DataDirectoryLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "engine/core/Log.h"

namespace rb {
namespace {

// The process id written in the lock file, or 0 when it holds none (yet).
pid_t ReadHolder(int fd) {
  // Parsing stops at the first non-digit, so "4711\n" gives 4711. An empty file, as seen between
  // the holder's truncate and write, gives 0.
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  pid_t pid = 0;
  if (got > 0) std::from_chars(text, text + got, pid);
  return pid > 0 ? pid : 0;
}

}  // namespace

DataDirectoryLock DataDirectoryLock::Acquire(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);  // the store reports a directory it lacks
  const std::filesystem::path file = directory / kFileName;
  DataDirectoryLock lock;
  bool writable = true;
  // No O_TRUNC, as that would wipe the holder's id before the lock is known to be free. O_CLOEXEC
  // matters because an flock lasts while any copy of its descriptor is open, so a program started
  // by the game could keep it.
  lock.fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock.fd_ < 0) {
    // A read-only directory may still hold a lock file from earlier runs; it can be locked too.
    writable = false;
    lock.fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (lock.fd_ < 0) {
    lock.problem_ = fmt::format("cannot open {} ({})", file.string(), std::strerror(errno));
  } else if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the calls below may change errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      lock.state_ = State::InUse;
      lock.holder_ = ReadHolder(lock.fd_);
      lock.problem_ =
          lock.holder_ > 0
              ? fmt::format("the data directory {} is in use by another running game (pid {})",
                            directory.string(), lock.holder_)
              : fmt::format("the data directory {} is in use by another running game",
                            directory.string());
    } else {
      lock.problem_ = fmt::format("cannot lock {} ({})", file.string(), std::strerror(error));
    }
    close(lock.fd_);
    lock.fd_ = -1;
  } else {
    // Held depends on the lock alone; a read-only descriptor or a failed id write does not change
    // it.
    lock.state_ = State::Held;
    if (writable) {
      const std::string pid = fmt::format("{}\n", getpid());
      // Truncating first removes a longer old id: "812\n" written over "20415\n" would leave
      // "812\n5\n".
      if (ftruncate(lock.fd_, 0) != 0 ||
          pwrite(lock.fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        Log::Error(fmt::format("Prefs: could not write this process's id into {} ({})",
                               file.string(), std::strerror(errno)));
      }
    }
  }
  // Reached when neither open worked or flock failed for a reason other than another holder.
  if (lock.state_ == State::Unavailable) {
    Log::Error(fmt::format("Prefs: {}; the data directory is used without a lock this session",
                           lock.problem_));
  }
  return lock;
}

DataDirectoryLock::~DataDirectoryLock() {
  // Closing releases the lock; the file itself stays for the next run to lock.
  if (fd_ >= 0) close(fd_);
}

// The source is left with descriptor -1, so its destructor cannot close the lock now owned here.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      holder_(other.holder_),
      problem_(std::move(other.problem_)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    // Gives up the lock held so far before taking the other; the self-assignment check keeps an
    // object from closing its own.
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unavailable);
    holder_ = other.holder_;
    problem_ = std::move(other.problem_);
  }
  return *this;
}

}  // namespace rb
