#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rb {

/// Reads a file with a size limit the caller picks for that kind of file, whole or a part at a
/// time. Only a regular file is read: a link to a device (/dev/zero), a FIFO or a folder is
/// refused at once instead of growing without end or blocking the game, and so is a file larger
/// than the limit.
class FileReader {
 public:
  enum class Status {
    Read,     ///< `text` holds the whole file (for Open and Continue: no problem so far)
    Missing,  ///< nothing of that name (or a link to nothing)
    Refused,  ///< not a regular file, too large, or unreadable; `problem` says which
  };

  /// Reads `file` into `text` when it is a regular file of at most `maxBytes` bytes. Otherwise
  /// `problem` is set to what follows the file's name in the caller's one log line ("does not
  /// exist", "is not a regular file", "is larger than 1048576 bytes", "cannot be read:
  /// Permission denied").
  static Status Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                     std::string& problem);

  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  /// Opens `file` to be read a part at a time with Continue: Read, or Missing or Refused with
  /// `problem` set as Read sets it.
  Status Open(const std::filesystem::path& file, std::size_t maxBytes, std::string& problem);
  /// Reads up to `bytes` more of the opened file: Read, or Refused (with `problem`) when it
  /// cannot be read or grew too large.
  Status Continue(std::size_t bytes, std::string& problem);
  /// The whole file is in text().
  bool done() const { return fd_ < 0; }
  /// What has been read so far.
  std::string& text() { return text_; }
  /// Fraction of the file's size (when opened) read so far, 0..1.
  float progress() const;

 private:
  void Close();

  int fd_ = -1;
  std::string text_;
  std::size_t length_ = 0;  // bytes of text_ read so far
  std::size_t size_ = 0;    // the file's size when it was opened
  std::size_t maxBytes_ = 0;
};

}  // namespace rb
