/*
 * Keeps one set of OpenGL buffers per mesh id and brings it up to date on demand. Get finds or
 * creates the entry and calls Upload when the revision differs, ReleaseDead drops entries whose
 * mesh has expired, and both it and the destructor go through Free. The OpenGL context must be
 * current for all of these.
 */
#include "engine/render_gl/GLMeshCache.h"

#include <cstddef>
#include <vector>

namespace rb {

GLMeshCache::~GLMeshCache() {
  for (auto& [id, entry] : entries_) Free(entry.gpu);
}

// The returned pointer survives later insertions, since unordered_map does not move its elements,
// but not the ReleaseDead call that erases its entry.
const GLMeshCache::GpuMesh* GLMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->Indices().empty()) return nullptr;
  auto [it, inserted] = entries_.try_emplace(mesh->Id());
  Entry& entry = it->second;
  // A weak reference, so the cache does not keep the mesh alive and ReleaseDead can see it go.
  if (inserted) entry.source = mesh;
  // The inserted test is needed because a new entry starts at revision 0, which could equal the
  // mesh's own.
  if (inserted || entry.gpu.revision != mesh->Revision()) {
    Upload(*mesh, entry.gpu);
    ++uploads_;
  }
  return &entry.gpu;
}

void GLMeshCache::ReleaseDead() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gpu);
      // erase returns the next iterator; advancing the erased one would be undefined.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

int GLMeshCache::TakeUploadCount() {
  int count = uploads_;
  uploads_ = 0;
  return count;
}

void GLMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  // A repeat upload keeps the same object names and replaces only their contents.
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  // Interleaved position (3), normal (3), uv (2).
  const size_t count = mesh.Positions().size();
  std::vector<float> vertices;
  vertices.reserve(count * 8);
  // Normals and uvs are read by position index, so both must be at least as long as the positions.
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = mesh.Positions()[i];
    const glm::vec3& n = mesh.Normals()[i];
    const glm::vec2& t = mesh.Uvs()[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  // Bound before the buffers because the vertex array records the index buffer binding and the
  // attribute pointers.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  // 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  if (mesh.IsSkinned()) {
    // Four 16-bit joint indices, then four float weights, a vertex.
    struct SkinVertex {
      glm::u16vec4 joints;
      glm::vec4 weights;
    };
    std::vector<SkinVertex> skin(count);
    for (size_t i = 0; i < count; ++i) skin[i] = {mesh.Joints()[i], mesh.Weights()[i]};
    if (gpu.skinBuffer == 0) glGenBuffers(1, &gpu.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.skinBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)),
                 skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, sizeof(SkinVertex), nullptr);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, weights)));
  } else {
    // The vertex array remembers enabled attributes, so a mesh that was skinned at its last upload
    // needs them turned off.
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);
  }
  glBindVertexArray(0);
  gpu.revision = mesh.Revision();
}

void GLMeshCache::Free(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  if (gpu.skinBuffer != 0) glDeleteBuffers(1, &gpu.skinBuffer);
  // Zeroed names make a later Upload generate new objects.
  gpu = {};
}

}  // namespace rb
