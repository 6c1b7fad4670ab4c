#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <vector>

#include "engine/render/ResourceStamp.h"

namespace rb {

/// A contiguous range of a mesh's index list, drawn with one material.
struct SubMesh {
  uint32_t firstIndex = 0;  ///< first index of the range
  uint32_t indexCount = 0;  ///< number of indices (a multiple of 3)
};

class Mesh;

/// One input of Mesh::Merge: a mesh placed by a transform.
struct MeshPart {
  const Mesh* mesh = nullptr;  ///< source mesh; parts without one are skipped
  glm::mat4 transform{1.0f};   ///< placement of the source inside the merged mesh
};

/// A triangle mesh in CPU memory: positions, normals, uvs, an index list and its sub-meshes.
/// Engine convention: +X right, +Y up, +Z forward; a triangle's front side is the one its
/// cross((b - a), (c - a)) points to. Every edit bumps Revision() so the GPU copy is refreshed.
class Mesh {
 public:
  /// An empty mesh (no vertices, no sub-meshes).
  Mesh() = default;

  /// Axis-aligned cube centred on the origin, 24 vertices (flat faces).
  static Mesh Cube(float size = 1.0f);
  /// UV sphere centred on the origin; `segments` around Y, `rings` from pole to pole.
  static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Capsule along Y, total `height` including both caps; `rings` per hemisphere.
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
  /// Capped cylinder along Y, centred on the origin.
  static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// Square in the XZ plane facing +Y, split into `subdivisions`² cells.
  static Mesh Plane(float size = 10.0f, int subdivisions = 10);
  /// Square in the XY plane facing -Z (towards a camera looking down +Z).
  static Mesh Quad(float size = 1.0f);
  /// Bakes each part's transform into one mesh; every part becomes one sub-mesh.
  static Mesh Merge(const std::vector<MeshPart>& parts);

  /// Replaces the whole mesh. Empty `normals` are computed from the faces, empty `uvs` are zero,
  /// empty `subMeshes` means one sub-mesh over all indices. Logs and keeps the old content when
  /// sizes disagree, an index is out of range or a sub-mesh range is bad.
  bool Set(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
           std::vector<glm::vec2> uvs, std::vector<uint32_t> indices,
           std::vector<SubMesh> subMeshes = {});

  /// Makes the mesh skinned: each vertex follows up to four joints (indices into the skin's joint
  /// list) by weights that sum to 1 (normalised here). Logs and keeps the mesh unskinned when the
  /// counts differ from the vertex count or a weight is negative. Set clears the skin.
  bool SetSkin(std::vector<glm::u16vec4> joints, std::vector<glm::vec4> weights);
  /// Whether SetSkin gave the vertices joints.
  bool IsSkinned() const { return !joints_.empty(); }
  /// Four joint indices a vertex (empty when not skinned).
  const std::vector<glm::u16vec4>& Joints() const { return joints_; }
  /// Four joint weights a vertex, summing to 1 (empty when not skinned).
  const std::vector<glm::vec4>& Weights() const { return weights_; }
  /// The highest joint index a vertex uses with a weight above zero (-1 when not skinned).
  int MaxJoint() const { return maxJoint_; }

  /// Vertex positions.
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  /// Vertex normals, one per position.
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  /// Texture coordinates, one per position; (0,0) is the bottom-left of a texture.
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  /// Triangle list indices.
  const std::vector<uint32_t>& Indices() const { return indices_; }
  /// Index ranges drawn separately.
  const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
  /// Minimum corner of the axis-aligned bounds (zero for an empty mesh).
  glm::vec3 BoundsMin() const { return boundsMin_; }
  /// Maximum corner of the axis-aligned bounds (zero for an empty mesh).
  glm::vec3 BoundsMax() const { return boundsMax_; }
  /// Process-unique id of this mesh object.
  uint64_t Id() const { return stamp_.Id(); }
  /// Edit counter; changes whenever the content changes.
  uint64_t Revision() const { return stamp_.Revision(); }

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  std::vector<glm::u16vec4> joints_;
  std::vector<glm::vec4> weights_;
  int maxJoint_ = -1;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  ResourceStamp stamp_;
};

}  // namespace rb
