#include "engine/core/FileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {
namespace {

std::string CannotRead() { return fmt::format("cannot be read: {}", std::strerror(errno)); }

}  // namespace

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileReader::Status FileReader::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                    std::string& text, std::string& problem) {
  text.clear();
  FileReader reader;
  Status status = reader.Open(file, maxBytes, problem);
  while (status == Status::Read && !reader.done()) status = reader.Continue(maxBytes + 1, problem);
  if (status == Status::Read) text = std::move(reader.text_);
  return status;
}

FileReader::Status FileReader::Open(const std::filesystem::path& file, std::size_t maxBytes,
                                    std::string& problem) {
  Close();
  text_.clear();
  length_ = 0;
  maxBytes_ = maxBytes;
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      problem = "does not exist";
      return Status::Missing;
    }
    problem = CannotRead();
    return Status::Refused;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    problem = CannotRead();
    Close();
    return Status::Refused;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    Close();
    return Status::Refused;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    problem = fmt::format("is larger than {} bytes", maxBytes);
    Close();
    return Status::Refused;
  }
  size_ = static_cast<std::size_t>(info.st_size);
  // Only reserved: the pages are touched as the parts are read into them. One byte more than
  // the limit may be read, so that a file that grew since fstat is caught too.
  text_.reserve(size_ + 1);
  return Status::Read;
}

FileReader::Status FileReader::Continue(std::size_t bytes, std::string& problem) {
  if (fd_ < 0) return Status::Read;
  const std::size_t goal = length_ + bytes;
  while (length_ < goal) {
    if (length_ == text_.size()) {
      if (length_ > maxBytes_) break;
      // Up to the file's size and one byte to see its end (all reserved, so no part moves the
      // text), then doubling if it grew meanwhile.
      const std::size_t room = text_.size() < size_ + 1 ? size_ + 1 : text_.size() * 2;
      text_.resize(std::min({maxBytes_ + 1, room, goal}));
    }
    const ssize_t n = ::read(fd_, text_.data() + length_, text_.size() - length_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = CannotRead();
      text_.clear();
      Close();
      return Status::Refused;
    }
    if (n == 0) {
      Close();
      break;
    }
    length_ += static_cast<std::size_t>(n);
  }
  if (length_ > maxBytes_) {
    problem = fmt::format("is larger than {} bytes", maxBytes_);
    text_.clear();
    Close();
    return Status::Refused;
  }
  if (fd_ < 0) text_.resize(length_);
  return Status::Read;
}

float FileReader::progress() const {
  if (fd_ < 0) return 1.0f;
  return size_ == 0 ? 0.0f
                    : std::min(1.0f, static_cast<float>(length_) / static_cast<float>(size_));
}

}  // namespace rb
