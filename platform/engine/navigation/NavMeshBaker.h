#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"

namespace rb {

class Mesh;

/// Everything a navigation bake reads: world-space triangles with their areas, and the
/// footprints of the obstacles among them.
class NavMeshBakeInput {
 public:
  /// Version of the bake and of its saved form; part of every hash, so a new version bakes again.
  static constexpr std::uint32_t kFormatVersion = 1;

  /// Adds `mesh` placed by `toWorld` with `area` for all its triangles. An obstacle
  /// (NavMesh::kNotWalkableArea) also carves its outline from the ground below and above it.
  void Add(const Mesh& mesh, const glm::mat4& toWorld, int area);

  /// A hash of the triangles, areas, `settings` and kFormatVersion: equal inputs, equal hash.
  std::uint64_t Hash(const NavMeshBakeSettings& settings) const;

  /// Bakes the Detour mesh data; empty with `error` set when no mesh comes out.
  std::vector<unsigned char> Bake(const NavMeshBakeSettings& settings, std::string& error) const;

  int triangleCount() const { return static_cast<int>(areas_.size()); }

 private:
  /// The convex outline (x, y, z per corner, y unused) of an obstacle and its height range.
  struct Obstacle {
    std::vector<float> outline;
    float minY = 0;
    float maxY = 0;
  };

  std::vector<float> vertices_;       // x, y, z per vertex
  std::vector<int> triangles_;        // three vertex indices per triangle
  std::vector<unsigned char> areas_;  // NavMesh area per triangle
  std::vector<Obstacle> obstacles_;
};

/// A 64-bit FNV-1a hash of `size` bytes, continuing from `hash`.
std::uint64_t HashBytes(const void* data, std::size_t size,
                        std::uint64_t hash = 0xcbf29ce484222325ull);

}  // namespace rb
