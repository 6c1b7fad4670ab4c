/*
 * Tests Mesh on the CPU side, with no renderer: the shape factories, Merge, Set, and how copies
 * differ from edits. Two rules run through the file: triangles must be wound to face the way their
 * normals point, and a successful edit raises the revision while a rejected one leaves the mesh as
 * it was. The factory suite runs the same checks on each shape in Cases; the other tests build
 * small meshes whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"

#include "engine/render/Mesh.h"

namespace rb {
namespace {

struct FactoryCase {
  const char* name;
  Mesh mesh;
  size_t vertices;
  size_t indices;
};

class MeshFactoryTest : public ::testing::TestWithParam<int> {
 public:
  // Public and static so that the name generator below can call it as well. Each call builds all
  // the meshes again.
  static std::vector<FactoryCase> Cases() {
    // A ring of 12 segments needs 13 columns of vertices, as the seam is stored twice. The
    // sphere's 8 bands have 9 rows, and its two pole bands have one triangle per segment instead
    // of two, hence 6 * 12 * 7 indices. The cylinder's side and its two caps take 72 indices each.
    // The cube has 4 vertices per face, so that each face can have its own normals.
    return {
        {"Cube", Mesh::Cube(), 24, 36},
        {"Sphere", Mesh::Sphere(0.5f, 12, 8), 13 * 9, 6 * 12 * 7},
        {"Capsule", Mesh::Capsule(0.5f, 2.0f, 12, 4), 13 * 10, 6 * 12 * 8},
        {"Cylinder", Mesh::Cylinder(0.5f, 2.0f, 12), 2 * 13 + 2 * 14, 12 * 12},
        {"Plane", Mesh::Plane(10.0f, 4), 25, 6 * 16},
        {"Quad", Mesh::Quad(), 4, 6},
    };
  }
};

TEST_P(MeshFactoryTest, CountsNormalsIndicesAndWinding) {
  const FactoryCase c = Cases()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(c.name);
  const Mesh& m = c.mesh;
  EXPECT_EQ(m.Positions().size(), c.vertices);
  EXPECT_EQ(m.Normals().size(), c.vertices);
  EXPECT_EQ(m.Uvs().size(), c.vertices);
  EXPECT_EQ(m.Indices().size(), c.indices);
  ASSERT_EQ(m.SubMeshes().size(), 1u);
  EXPECT_EQ(m.SubMeshes()[0].firstIndex, 0u);
  EXPECT_EQ(m.SubMeshes()[0].indexCount, c.indices);
  for (const glm::vec3& n : m.Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  for (const glm::vec2& uv : m.Uvs()) {
    EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
  }
  const auto& idx = m.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), m.Positions().size());
    const glm::vec3 a = m.Positions()[idx[i]];
    // The cross product of two edges points to the side from which the triangle looks
    // counter-clockwise. It is zero for a triangle without area, so the strict comparison below
    // rejects those too.
    const glm::vec3 face = glm::cross(m.Positions()[idx[i + 1]] - a, m.Positions()[idx[i + 2]] - a);
    const glm::vec3 shading =
        m.Normals()[idx[i]] + m.Normals()[idx[i + 1]] + m.Normals()[idx[i + 2]];
    // The renderer culls back faces, so every triangle must face where its normals point.
    ASSERT_GT(glm::dot(face, shading), 0.0f) << "triangle " << i / 3;
  }
}

// The range leaves out its end, so it yields indices 0 to 5 and must grow with Cases. The
// generator uses each shape's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(All, MeshFactoryTest, ::testing::Range(0, 6), [](const auto& info) {
  return std::string(MeshFactoryTest::Cases()[info.param].name);
});

TEST(MeshTest, PrimitiveSizesAndFacing) {
  const Mesh cube = Mesh::Cube(2.0f);
  EXPECT_EQ(cube.BoundsMin(), glm::vec3(-1.0f));
  EXPECT_EQ(cube.BoundsMax(), glm::vec3(1.0f));
  const Mesh capsule = Mesh::Capsule(0.5f, 2.0f);
  // The height of 2 includes the rounded ends: the capsule stops at 1, not at 1 + 0.5.
  EXPECT_NEAR(capsule.BoundsMin().y, -1.0f, 1e-5f);
  EXPECT_NEAR(capsule.BoundsMax().y, 1.0f, 1e-5f);
  EXPECT_NEAR(capsule.BoundsMax().x, 0.5f, 1e-5f);
  const Mesh plane = Mesh::Plane();
  EXPECT_EQ(plane.BoundsMax(), glm::vec3(5.0f, 0.0f, 5.0f));
  EXPECT_EQ(plane.Normals()[0], glm::vec3(0, 1, 0));
  EXPECT_EQ(Mesh::Quad().Normals()[0], glm::vec3(0, 0, -1));
}

TEST(MeshTest, MergeBakesTransformsAndKeepsOutwardWindingWhenMirrored) {
  const Mesh cube = Mesh::Cube();
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0));
  // A negative scale on one axis turns the winding of each triangle inside out, so Merge has to
  // reverse the index order for this part.
  const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
  // The entry with a null mesh is skipped and leaves no empty sub-mesh: 2 * 24 = 48 vertices and
  // two sub-meshes remain.
  const Mesh merged = Mesh::Merge({{&cube, moved}, {nullptr, moved}, {&cube, mirrored}});
  ASSERT_EQ(merged.Positions().size(), 48u);
  ASSERT_EQ(merged.SubMeshes().size(), 2u);
  EXPECT_EQ(merged.SubMeshes()[1].firstIndex, 36u);
  EXPECT_EQ(merged.SubMeshes()[1].indexCount, 36u);
  // The moved cube reaches 3 + 0.5 in x; the mirrored one still ends at 0.5.
  EXPECT_EQ(merged.BoundsMax(), glm::vec3(3.5f, 0.5f, 0.5f));
  const auto& p = merged.Positions();
  const auto& n = merged.Normals();
  const auto& idx = merged.Indices();
  // Starts at the first index of the second sub-mesh, the mirrored cube. One vertex normal per
  // triangle is enough, because a cube's faces are flat.
  for (size_t i = 36; i < idx.size(); i += 3) {
    const glm::vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
    ASSERT_GT(glm::dot(face, n[idx[i]]), 0.0f);
  }
}

TEST(MeshTest, SetComputesMissingNormalsAndBumpsRevision) {
  Mesh m;
  const uint64_t before = m.Revision();
  // One triangle in the XZ plane wound to face +Y.
  ASSERT_TRUE(m.Set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}, {}, {0, 1, 2}));
  EXPECT_GT(m.Revision(), before);
  // The edges are (0, 0, 1) and (1, 0, 0), and their cross product is (0, 1, 0), already of unit
  // length.
  for (const glm::vec3& normal : m.Normals()) EXPECT_EQ(normal, glm::vec3(0, 1, 0));
  // Uvs were left out too, yet the array is filled to match the positions, and a missing sub-mesh
  // list becomes a single one.
  EXPECT_EQ(m.Uvs().size(), 3u);
  ASSERT_EQ(m.SubMeshes().size(), 1u);
}

TEST(MeshTest, SetRejectsBadInputWithALogLineAndKeepsTheMesh) {
  struct Bad {
    const char* logged;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
  };
  // Each row breaks one rule and keeps the rest valid; empty normals, uvs and sub-meshes are
  // allowed. In the last row the sub-mesh starts at index 3, but three indices end at 2.
  const std::vector<Bad> cases = {
      {"2 normals for 3 positions", {{0, 1, 0}, {0, 1, 0}}, {}, {0, 1, 2}, {}},
      {"1 uvs for 3 positions", {}, {{0, 0}}, {0, 1, 2}, {}},
      {"not a multiple of 3", {}, {}, {0, 1}, {}},
      {"index 2 is 7", {}, {}, {0, 1, 7}, {}},
      {"sub-mesh 0 [3, +3)", {}, {}, {0, 1, 2}, {{3, 3}}},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.logged);
    // The quad has 4 vertices and the rejected data 3, so a Set that failed halfway would show in
    // the count.
    Mesh m = Mesh::Quad();
    const uint64_t revision = m.Revision();
    CaptureLogSink log;
    // Declared after the sink, so it is destroyed before it.
    auto token = Log::Attach(log);
    EXPECT_FALSE(
        m.Set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, bad.normals, bad.uvs, bad.indices, bad.subMeshes));
    EXPECT_TRUE(log.Contains(bad.logged));
    EXPECT_EQ(m.Positions().size(), 4u);
    EXPECT_EQ(m.Revision(), revision);
  }
}

TEST(MeshTest, CopyIsANewResourceAndAssignmentIsAnEdit) {
  Mesh a = Mesh::Cube();
  Mesh b = a;
  EXPECT_NE(a.Id(), b.Id());
  const uint64_t id = a.Id(), revision = a.Revision();
  // Assigning replaces the content but keeps the id, so the change shows only in the revision; the
  // copy above got an id of its own.
  a = Mesh::Sphere();
  EXPECT_EQ(a.Id(), id);
  EXPECT_GT(a.Revision(), revision);
}

}  // namespace
}  // namespace rb
