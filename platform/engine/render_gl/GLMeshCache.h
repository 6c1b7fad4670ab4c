#pragma once
#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace rb {

/// GPU copies of meshes, keyed by mesh id. A copy is uploaded on first use, uploaded again when
/// the mesh's revision moves, and freed by ReleaseDead once the mesh itself is gone.
class GLMeshCache {
 public:
  /// Vertex array of one uploaded mesh.
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint skinBuffer = 0;  ///< joints and weights of a skinned mesh (attributes 3 and 4)
    uint64_t revision = 0;
  };

  GLMeshCache() = default;
  ~GLMeshCache();
  GLMeshCache(const GLMeshCache&) = delete;
  GLMeshCache& operator=(const GLMeshCache&) = delete;

  /// The current GPU copy of `mesh`, uploading it when missing or stale; null for an empty mesh.
  const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  /// Frees the copies whose mesh no longer exists.
  void ReleaseDead();
  /// Number of meshes held on the GPU.
  size_t Size() const { return entries_.size(); }
  /// Uploads done since the last call (then resets the count).
  int TakeUploadCount();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    GpuMesh gpu;
  };
  static void Upload(const Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::unordered_map<uint64_t, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace rb
