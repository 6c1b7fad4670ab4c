#include "engine/core/FileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {
namespace {

/// Closes the descriptor when the read ends, however it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string CannotRead() { return fmt::format("cannot be read: {}", std::strerror(errno)); }

}  // namespace

FileReader::Status FileReader::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                    std::string& text, std::string& problem) {
  text.clear();
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      problem = "does not exist";
      return Status::Missing;
    }
    problem = CannotRead();
    return Status::Refused;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    problem = CannotRead();
    return Status::Refused;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    return Status::Refused;
  }
  const std::string tooLarge = fmt::format("is larger than {} bytes", maxBytes);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    problem = tooLarge;
    return Status::Refused;
  }
  // One byte more than the limit is asked for, so a file that grew since fstat is caught too.
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == text.size()) {
      if (length > maxBytes) break;
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    const ssize_t n = ::read(fd.get(), text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = CannotRead();
      text.clear();
      return Status::Refused;
    }
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > maxBytes) {
    problem = tooLarge;
    text.clear();
    return Status::Refused;
  }
  text.resize(length);
  return Status::Read;
}

}  // namespace rb
