/*
 * Stores baked navigation meshes on disk, one file a scene: a fixed header, then the mesh bytes.
 * Read goes from cheap checks to costly ones, telling a file that is merely out of date (Stale)
 * from one that is broken (Damaged, with the reason in problem). Write fills a temporary file and
 * renames it into place, so a reader finds either the old file or the complete new one. Both sides
 * share the header layout, the magic and the bake's format version.
 */
#include "engine/navigation/NavMeshCache.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/FileReader.h"

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshTileCheck.h"

namespace rb {
namespace {

constexpr char kMagic[8] = {'R', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};

// Written and read as raw memory, so field order and sizes are the file format. The reserved field
// keeps the 64-bit values aligned without hidden padding: 8 + 4 + 4 + 3 * 8 = 40 bytes.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t reserved;
  std::uint64_t inputHash;
  std::uint64_t dataSize;
  std::uint64_t dataChecksum;
};

// Scene names may be paths; the file name keeps letters, digits, '-', '_' and '.'.
std::string FileStem(const std::string& sceneName) {
  // Separators are replaced too, so a scene called "maps/dock 2" becomes "maps_dock_2" and stays
  // directly in the cache folder.
  std::string stem = sceneName.empty() ? "untitled" : sceneName;
  for (char& c : stem) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return stem;
}

// A single write may take only part of the bytes, so the loop carries on from where it stopped. An
// interrupted call is repeated; a result of zero counts as failure.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path NavMeshCache::FileFor(const std::string& sceneName) const {
  return folder_ / (FileStem(sceneName) + ".navmesh");
}

NavMeshCache::Lookup NavMeshCache::Read(const std::string& sceneName, std::uint64_t inputHash,
                                        std::vector<unsigned char>& data,
                                        std::string& problem) const {
  if (!enabled()) return Lookup::Missing;
  const std::filesystem::path file = FileFor(sceneName);
  std::string bytes;
  switch (FileReader::Read(file, kMaxFileBytes, bytes, problem)) {
    case FileReader::Status::Missing:
      // An absent file is an ordinary miss, so the reader's message is dropped.
      problem.clear();
      return Lookup::Missing;
    case FileReader::Status::Refused:
      problem = "it " + problem;
      return Lookup::Damaged;
    case FileReader::Status::Read:
      break;
  }
  std::istringstream in(bytes, std::ios::binary);
  const std::uintmax_t fileSize = bytes.size();
  Header header{};
  if (fileSize < sizeof header || !in.read(reinterpret_cast<char*>(&header), sizeof header)) {
    problem = "it is shorter than its header";
    return Lookup::Damaged;
  }
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
    problem = "it is not a navigation mesh file";
    return Lookup::Damaged;
  }
  // Checked before the sizes, since a file from another bake version is out of date and not
  // damaged.
  if (header.version != NavMeshBakeInput::kFormatVersion) return Lookup::Stale;
  // Must hold before the resize below, so the header cannot ask for more memory than the file has
  // bytes: a 1040-byte file has to say 1000.
  if (header.dataSize != fileSize - sizeof header) {
    problem = fmt::format("it holds {} bytes of mesh where its header says {}",
                          fileSize - sizeof header, header.dataSize);
    return Lookup::Damaged;
  }
  // A mesh baked from other input is given up here, before its bytes are copied and hashed.
  if (header.inputHash != inputHash) return Lookup::Stale;
  data.resize(header.dataSize);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) ||
      HashBytes(data.data(), data.size()) != header.dataChecksum) {
    problem = "its mesh data does not match its checksum";
    data.clear();
    return Lookup::Damaged;
  }
  // A checksum only says the bytes are the ones written: a file edited by hand, or written by
  // something else, can carry a right checksum over a tile that would crash Detour.
  problem = NavMeshTileProblem(data.data(), data.size());
  if (!problem.empty()) {
    // Rejected bytes are not left behind in the caller's buffer.
    data.clear();
    return Lookup::Damaged;
  }
  return Lookup::Found;
}

bool NavMeshCache::Write(const std::string& sceneName, std::uint64_t inputHash,
                         const std::vector<unsigned char>& data, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    error = fmt::format("cannot make {}: {}", folder_.string(), ec.message());
    return false;
  }
  const std::filesystem::path file = FileFor(sceneName);
  // One temporary name per process, so two games writing the same scene never share a file.
  const std::filesystem::path temp = file.string() + fmt::format(".tmp{}", ::getpid());
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = NavMeshBakeInput::kFormatVersion;
  header.inputHash = inputHash;
  header.dataSize = data.size();
  header.dataChecksum = HashBytes(data.data(), data.size());

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  // The sync comes before the rename, so the final name is not given to data that has yet to reach
  // the disk.
  const bool written = WriteAll(fd, &header, sizeof header) &&
                       WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  // Saved at once because close may overwrite errno.
  const int writeErrno = errno;
  ::close(fd);
  if (written) std::filesystem::rename(temp, file, ec);
  if (!written || ec) {
    // The message is built before the clean-up, as remove reuses ec and would wipe the rename's
    // error.
    error = fmt::format("cannot write {}: {}", file.string(),
                        written ? ec.message() : std::strerror(writeErrno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace rb
