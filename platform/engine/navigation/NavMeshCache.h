#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

/// Baked navigation meshes on disk, one file per scene ("<scene>.navmesh" in the folder), each
/// holding the hash of the inputs it was baked from and a checksum of its data. Files are
/// written to a temporary name and renamed, so a file under the real name is always whole. A
/// file is only found when its tile is sound as well (NavMeshTileProblem).
class NavMeshCache {
 public:
  /// Largest cache file read; a baked scene takes well under a megabyte.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  enum class Lookup {
    Found,    ///< the file holds a mesh baked from these inputs
    Missing,  ///< no file, or the cache is off
    Stale,    ///< a whole file, baked from other inputs
    Damaged,  ///< a file that is not a whole, sound mesh file (`problem` says why)
  };

  /// A cache in `folder`; an empty path turns the cache off.
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  /// The file of `sceneName`.
  std::filesystem::path FileFor(const std::string& sceneName) const;

  /// Reads the mesh of `sceneName` baked from inputs with `inputHash` into `data`.
  Lookup Read(const std::string& sceneName, std::uint64_t inputHash,
              std::vector<unsigned char>& data, std::string& problem) const;
  /// Saves `data` as the mesh of `sceneName`; false with `error` set when it cannot be written.
  bool Write(const std::string& sceneName, std::uint64_t inputHash,
             const std::vector<unsigned char>& data, std::string& error) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rb
