/*
 * Builds primitive shapes, merges placed meshes and validates geometry and skin data before
 * storing it. The primitives gather vertices and triangles in a MeshBuilder, whose Build passes
 * them to Set; Merge fills its own arrays and ends in Set too. Set and SetSkin check their input
 * before changing any member, so a rejected call leaves the mesh as it was. Set drops any skin, so
 * SetSkin has to come after it. Both touch the stamp on success, which tells users of the mesh
 * that their copy is stale.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Log.h"

namespace rb {
namespace {

// Collects vertices and triangles for the primitive factories. Each triangle is wound so that
// its face normal agrees with its vertex normals, and triangles that collapse (at a sphere's
// poles) are dropped.
struct MeshBuilder {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  // Returns the index of the new vertex for use in Triangle. The normal may have any length except
  // zero, which cannot be normalised.
  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    positions.push_back(p);
    normals.push_back(glm::normalize(n));
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The squared length of the cross product is four times the squared area, so this drops
    // triangles with almost no area. The limit is absolute and does not scale with the shape.
    if (glm::dot(face, face) < 1e-14f) return;
    glm::vec3 shading = normals[a] + normals[b] + normals[c];
    // Because the winding is corrected here, the factories can pass corners in either order, but
    // they must add the vertices with their final normals first.
    if (glm::dot(face, shading) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }

  Mesh Build() {
    Mesh mesh;
    // The arrays are moved out, so a builder is good for one Build.
    mesh.Set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
  }
};

// Rows of (segments + 1) vertices, one row per latitude, joined by quads.
void JoinRows(MeshBuilder& b, uint32_t first, int rows, int segments) {
  // Each row holds one vertex more than it has segments, so the stride must match the caller's
  // rows. With 4 segments the stride is 5: the quad at row 1, segment 2 starts at vertex 7, and
  // the vertex in the next row is 12.
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t c = a + stride;
      b.Triangle(a, c, a + 1);
      b.Triangle(a + 1, c, c + 1);
    }
  }
}

// Gives smooth normals by summing the faces around each vertex. The indices must already be
// range-checked, as they are used here without a check.
std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& positions,
                                   const std::vector<uint32_t>& indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3& a = positions[indices[i]];
    glm::vec3 face = glm::cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // faces weigh more in the average.
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
  }
  for (glm::vec3& n : normals) {
    float len = glm::length(n);
    // A vertex used by no triangle, or whose faces cancel out, gets +Y instead of a division by
    // zero.
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return normals;
}

}  // namespace

Mesh Mesh::Cube(float size) {
  MeshBuilder b;
  const float h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n = axes[axis] * sign;
      // Stepping through the axes cyclically yields two directions across the face: for the Y
      // faces u is Z and v is X. The negative faces reuse them, which reverses the winding, and
      // Triangle swaps it back.
      glm::vec3 u = axes[(axis + 1) % 3];
      glm::vec3 v = axes[(axis + 2) % 3];
      uint32_t first = static_cast<uint32_t>(b.positions.size());
      const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const glm::vec2& c : corners) {
        // For size 1, the +X face's corner (1, 0) becomes (1, 1, -1) * 0.5 = (0.5, 0.5, -0.5).
        b.Vertex((n + u * (c.x * 2 - 1) + v * (c.y * 2 - 1)) * h, n, c);
      }
      b.Triangle(first, first + 1, first + 2);
      b.Triangle(first, first + 2, first + 3);
    }
  }
  return b.Build();
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshBuilder b;
  for (int r = 0; r <= rings; ++r) {
    float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's position with u = 1 instead of 0; sharing one vertex
    // would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Vertex(n * radius, n,
               {static_cast<float>(s) / static_cast<float>(segments),
                1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  // At each pole a whole row lies on one point, so one triangle of every quad there collapses and
  // is dropped. The default 24 by 16 sphere keeps 720 of 768 triangles.
  JoinRows(b, 0, rings + 1, segments);
  return b.Build();
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // A height below two radii is raised to that, which makes `half` 0 and the capsule a sphere; the
  // side band then collapses and is dropped.
  height = std::max(height, 2.0f * radius);
  const float half = height * 0.5f - radius;
  MeshBuilder b;
  // Top hemisphere rows (pole to equator), then bottom hemisphere rows (equator to pole); the band
  // between the two equator rows is the straight side.
  for (int row = 0; row < 2 * (rings + 1); ++row) {
    bool top = row <= rings;
    // The bottom half repeats the equator's angle at its own offset. With 2 rings, rows 0 to 5
    // take steps 0, 1, 2, 2, 3, 4.
    int step = top ? row : row - 1;
    float phi = glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(rings);
    float offset = top ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      glm::vec3 p = n * radius + glm::vec3(0.0f, offset, 0.0f);
      // Taking v from the height rather than the row number keeps the texture evenly spaced along
      // the axis, from 0 at the bottom to 1 at the top.
      b.Vertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), p.y / height + 0.5f});
    }
  }
  JoinRows(b, 0, 2 * (rings + 1), segments);
  return b.Build();
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  MeshBuilder b;
  for (float y : {h, -h}) {
    for (int s = 0; s <= segments; ++s) {
      float t = static_cast<float>(s) / static_cast<float>(segments);
      float theta = glm::two_pi<float>() * t;
      glm::vec3 n(std::cos(theta), 0.0f, std::sin(theta));
      b.Vertex(n * radius + glm::vec3(0, y, 0), n, {t, y > 0 ? 1.0f : 0.0f});
    }
  }
  JoinRows(b, 0, 2, segments);
  // The caps get their own rim vertices because their normals point along Y; sharing the side's
  // vertices would smooth the edge away.
  for (float sign : {1.0f, -1.0f}) {
    glm::vec3 n(0, sign, 0);
    uint32_t centre = b.Vertex(n * h, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec2 c(std::cos(theta), std::sin(theta));
      b.Vertex(glm::vec3(c.x * radius, sign * h, c.y * radius), n, c * 0.5f + 0.5f);
    }
    for (int s = 0; s < segments; ++s) {
      // The rim vertices follow directly after the centre, so nothing may be added between them.
      uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      b.Triangle(centre, a, a + 1);
    }
  }
  return b.Build();
}

Mesh Mesh::Plane(float size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  MeshBuilder b;
  for (int z = 0; z <= subdivisions; ++z) {
    for (int x = 0; x <= subdivisions; ++x) {
      glm::vec2 t(static_cast<float>(x) / static_cast<float>(subdivisions),
                  static_cast<float>(z) / static_cast<float>(subdivisions));
      b.Vertex(glm::vec3(t.x - 0.5f, 0.0f, t.y - 0.5f) * size, {0, 1, 0}, t);
    }
  }
  // A plane's rows do not wrap round, but they have the same layout of one vertex more than cells,
  // so JoinRows fits. The default 10 subdivisions give 121 vertices.
  JoinRows(b, 0, subdivisions + 1, subdivisions);
  return b.Build();
}

Mesh Mesh::Quad(float size) {
  MeshBuilder b;
  const float h = size * 0.5f;
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2& c : corners) {
    b.Vertex(glm::vec3((c.x * 2 - 1) * h, (c.y * 2 - 1) * h, 0.0f), {0, 0, -1}, c);
  }
  // These corners wind towards +Z while the normals face -Z, so Triangle stores them as 0, 2, 1
  // and 0, 3, 2.
  b.Triangle(0, 1, 2);
  b.Triangle(0, 2, 3);
  return b.Build();
}

// Skins are not carried over. A part without a mesh adds no sub-mesh, so sub-mesh numbers count
// just the parts that have one and can differ from positions in `parts`.
Mesh Mesh::Merge(const std::vector<MeshPart>& parts) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  for (const MeshPart& part : parts) {
    if (part.mesh == nullptr) continue;
    const Mesh& m = *part.mesh;
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    // Scaling x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0), where the plain matrix would
    // give (2, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    for (size_t i = 0; i < m.positions_.size(); ++i) {
      positions.push_back(glm::vec3(part.transform * glm::vec4(m.positions_[i], 1.0f)));
      glm::vec3 n = normalMatrix * m.normals_[i];
      float len = glm::length(n);
      normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
      uvs.push_back(m.uvs_[i]);
    }
    // A mirroring transform turns every triangle inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    SubMesh range{static_cast<uint32_t>(indices.size()), 0};
    for (size_t i = 0; i + 2 < m.indices_.size(); i += 3) {
      uint32_t a = m.indices_[i], b = m.indices_[i + 1], c = m.indices_[i + 2];
      if (mirrored) std::swap(b, c);
      // Indices are shifted past the vertices of earlier parts. For two default cubes, the second
      // has base 24 and its sub-mesh starts at index 36.
      indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    range.indexCount = static_cast<uint32_t>(indices.size()) - range.firstIndex;
    subMeshes.push_back(range);
  }
  Mesh merged;
  merged.Set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices),
             std::move(subMeshes));
  return merged;
}

bool Mesh::Set(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
               std::vector<glm::vec2> uvs, std::vector<uint32_t> indices,
               std::vector<SubMesh> subMeshes) {
  const size_t count = positions.size();
  if (count > UINT32_MAX) {
    Log::Error("Mesh: too many vertices (" + std::to_string(count) + ")");
    return false;
  }
  if (!normals.empty() && normals.size() != count) {
    Log::Error("Mesh: " + std::to_string(normals.size()) + " normals for " + std::to_string(count) +
               " positions");
    return false;
  }
  if (!uvs.empty() && uvs.size() != count) {
    Log::Error("Mesh: " + std::to_string(uvs.size()) + " uvs for " + std::to_string(count) +
               " positions");
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh: index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    return false;
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    // This must run before FaceNormals, which reads positions through these indices.
    if (indices[i] >= count) {
      Log::Error("Mesh: index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                 " but there are only " + std::to_string(count) + " vertices");
      return false;
    }
  }
  if (subMeshes.empty() && !indices.empty()) {
    subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  }
  for (size_t i = 0; i < subMeshes.size(); ++i) {
    const SubMesh& s = subMeshes[i];
    // The sum is taken in 64 bits because in 32 it could wrap: a first index of 4294967295 plus 3
    // would become 2 and seem to fit.
    if (s.indexCount % 3 != 0 ||
        static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices.size()) {
      Log::Error("Mesh: sub-mesh " + std::to_string(i) + " [" + std::to_string(s.firstIndex) +
                 ", +" + std::to_string(s.indexCount) + ") does not fit " +
                 std::to_string(indices.size()) + " indices in whole triangles");
      return false;
    }
  }
  if (normals.empty()) normals = FaceNormals(positions, indices);
  if (uvs.empty()) uvs.assign(count, glm::vec2(0.0f));

  // Bounds start from a real vertex; starting from zero would stretch them to the origin for a
  // mesh that lies away from it.
  boundsMin_ = boundsMax_ = count > 0 ? positions[0] : glm::vec3(0.0f);
  for (const glm::vec3& p : positions) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
  subMeshes_ = std::move(subMeshes);
  // Joints and weights are stored per vertex of the old content, so they cannot be kept for the
  // new one.
  joints_.clear();
  weights_.clear();
  maxJoint_ = -1;
  stamp_.Touch();
  return true;
}

bool Mesh::SetSkin(std::vector<glm::u16vec4> joints, std::vector<glm::vec4> weights) {
  if (joints.size() != positions_.size() || weights.size() != positions_.size()) {
    Log::Error("Mesh: skin of " + std::to_string(joints.size()) + " joint sets and " +
               std::to_string(weights.size()) + " weight sets for " +
               std::to_string(positions_.size()) + " vertices");
    return false;
  }
  int maxJoint = -1;
  for (size_t v = 0; v < weights.size(); ++v) {
    glm::vec4& w = weights[v];
    // Comparisons with NaN are false, so the negative test alone would let it through; the finite
    // check on the sum catches NaN and infinity.
    if (glm::any(glm::lessThan(w, glm::vec4(0.0f))) || !std::isfinite(w.x + w.y + w.z + w.w)) {
      Log::Error("Mesh: vertex " + std::to_string(v) + " has a negative or non-finite weight");
      return false;
    }
    // Weights (2, 1, 1, 0) sum to 4 and become (0.5, 0.25, 0.25, 0). Changes up to here are made
    // to the local copy, so a later bad vertex still leaves the mesh untouched.
    const float sum = w.x + w.y + w.z + w.w;
    // A vertex without weight follows its first joint alone.
    w = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
    for (int k = 0; k < 4; ++k) {
      // Joint numbers in slots with zero weight have no influence and do not raise the maximum.
      if (w[k] > 0.0f) maxJoint = std::max(maxJoint, static_cast<int>(joints[v][k]));
    }
  }
  joints_ = std::move(joints);
  weights_ = std::move(weights);
  maxJoint_ = maxJoint;
  stamp_.Touch();
  return true;
}

}  // namespace rb
