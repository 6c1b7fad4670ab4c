#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rb {

/// Reads a file whole, with a size limit the caller picks for that kind of file. Only a regular
/// file is read: a link to a device (/dev/zero), a FIFO or a folder is refused at once instead of
/// growing without end or blocking the game, and so is a file larger than the limit.
class FileReader {
 public:
  enum class Status {
    Read,     ///< `text` holds the whole file
    Missing,  ///< nothing of that name (or a link to nothing)
    Refused,  ///< not a regular file, too large, or unreadable; `problem` says which
  };

  /// Reads `file` into `text` when it is a regular file of at most `maxBytes` bytes. Otherwise
  /// `problem` is set to what follows the file's name in the caller's one log line ("does not
  /// exist", "is not a regular file", "is larger than 1048576 bytes", "cannot be read:
  /// Permission denied").
  static Status Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                     std::string& problem);
};

}  // namespace rb
