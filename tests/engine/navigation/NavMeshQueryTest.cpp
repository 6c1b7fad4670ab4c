/*
 * Queries the mesh directly, with no agent, for nearest points, paths and area costs. The fixture
 * lays out two areas with a gap that no path crosses, so reach, area mask and connection can each
 * decide a result. Expected positions follow from the ground's edges less the agent radius, within
 * the voxel rounding.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"

#include "tests/engine/navigation/NavigationTestSupport.h"

namespace rb {
namespace {

// Two islands: walkable ground over x -10..10 and a Jump-area patch over x 20..30, the gap
// between them empty. The mesh keeps the agent radius (0.5 m) from every edge, give or take a
// voxel (0.3 m) of rounding.
class NavMeshQueryTest : public test::NavigationFixture {
 protected:
  void SetUp() override {
    NavigationFixture::SetUp();
    Surface();
    Ground(glm::vec3(0), 20);
    Ground(glm::vec3(25, 0, 0), 10, NavMesh::kJumpArea);
  }
};

// An area mask holds one bit per area, bit n standing for area n, so a query can allow several at
// once.
constexpr int kWalkableOnly = 1 << NavMesh::kWalkableArea;
constexpr int kJumpOnly = 1 << NavMesh::kJumpArea;

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestAllowedPoint) {
  struct Case {
    const char* name;
    glm::vec3 source;
    float maxDistance;
    int areaMask;
    bool found;
    glm::vec3 position;  // when found
    int mask;
  };
  // The mesh ends at x = 10 - 0.5 = 9.5 and starts again at 20.5. From x = 12 the near edge is 2.5
  // m away, within the reach of 5; from 14.5 the edges are 5 and 6 m away, both beyond the reach
  // of 4.
  const Case cases[] = {
      {"above the ground", {2, 1, 3}, 2, NavMesh::kAllAreas, true, {2, 0, 3}, kWalkableOnly},
      {"too far above", {2, 5, 3}, 2, NavMesh::kAllAreas, false, {}, 0},
      {"in the gap, nearer the ground",
       {12, 0, 0},
       5,
       NavMesh::kAllAreas,
       true,
       {9.5f, 0, 0},
       kWalkableOnly},
      {"in the gap, reach too short", {14.5f, 0, 0}, 4, NavMesh::kAllAreas, false, {}, 0},
      {"on the jump patch", {25, 0.5f, 1}, 2, NavMesh::kAllAreas, true, {25, 0, 1}, kJumpOnly},
      {"on the jump patch, walkable only", {25, 0.5f, 1}, 2, kWalkableOnly, false, {}, 0},
      {"on the jump patch, walkable only, far reach",
       {25, 0, 1},
       20,
       kWalkableOnly,
       true,
       {9.5f, 0, 1},
       kWalkableOnly},
      {"on the ground, jump only", {15, 0, 0}, 6, kJumpOnly, true, {20.5f, 0, 0}, kJumpOnly},
      {"negative reach", {2, 0, 3}, -1, NavMesh::kAllAreas, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    // A wrong result ends the whole test here, before fields of a hit that was not found are
    // compared.
    ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.areaMask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.position.x, 0.45f);
    EXPECT_NEAR(hit.position.y, c.position.y, 0.25f);
    EXPECT_NEAR(hit.position.z, c.position.z, 0.45f);
    // This can be strict although the position is not: it compares two parts of the same answer,
    // and the distance includes height.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f);
    EXPECT_EQ(hit.mask, c.mask);
  }
}

TEST_F(NavMeshQueryTest, CalculatePathIsPartialWhenTheEndCannotBeReached) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 2}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u) << "open ground: a straight line";

  // The goal itself is on the mesh and allowed by the mask, but nothing links the islands. The
  // call therefore succeeds and reports Partial.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {25, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  EXPECT_NEAR(path.corners.back().x, 9.5f, 0.45f) << "ends at the edge nearest the goal";

  // `path` still holds the corners of the partial path, so this also shows that a failing call
  // empties it.
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {25, 0, 0}, kWalkableOnly, path))
      << "the goal is on no allowed area";
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, AreaCostsAreCheckedAndKept) {
  EXPECT_EQ(NavMesh::GetAreaCost(NavMesh::kWalkableArea), 1.0f);
  EXPECT_EQ(NavMesh::GetAreaCost(NavMesh::kJumpArea), 2.0f);
  NavMesh::SetAreaCost(NavMesh::kJumpArea, 5.0f);
  EXPECT_EQ(NavMesh::GetAreaCost(NavMesh::kJumpArea), 5.0f);
  // Three settings that must be refused: the area that cannot be walked, a cost of 0.5, and an
  // index one past the last area.
  for (auto [area, cost] : {std::pair{NavMesh::kNotWalkableArea, 2.0f}, std::pair{2, 0.5f},
                            std::pair{NavMesh::kAreaCount, 2.0f}}) {
    NavMesh::SetAreaCost(area, cost);
    EXPECT_NE(NavMesh::GetAreaCost(area), cost) << "area " << area;
  }
  // One message for each refused setting and none for the valid one above.
  EXPECT_EQ(log_.Count("ignored"), 3);
}

}  // namespace
}  // namespace rb
