/*
 * Exercises the static Physics queries against a row of three boxes that SetUp places anew for
 * each test. The table test varies the origin, direction, reach, layer mask and trigger handling
 * of a single ray; the others cover sorted multiple hits, segments, swept spheres and changes to a
 * collider. No test runs a frame after SetUp, so queries must see new and changed colliders at
 * once. The boxes are 1 wide, so each face lies 0.5 from its centre, and the expected distances
 * follow from that.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

/// Three boxes in a row along +X at x = 5, 10 and 15; the middle one on layer 3, the last one
/// a trigger.
class QueriesTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // The base class has to run first, because Box creates objects in the world of its engine.
    PhysicsFixture::SetUp();
    Box("Near", Vector3(5, 0, 0), Vector3(1));
    Box("Middle", Vector3(10, 0, 0), Vector3(1)).SetLayer(3);
    Box("Far", Vector3(15, 0, 0), Vector3(1)).GetComponent<Collider>()->SetTrigger(true);
  }
  static std::string Name(const RaycastHit& hit) { return hit.gameObject()->name(); }
};

TEST_F(QueriesTest, RaycastFindsTheNearestHitWithinReachAndMask) {
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    // Bit n admits layer n, so ~(1 << 3) admits every layer but 3, the one Middle is on.
    int mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // From x = 0 the face of Near is 5 - 0.5 = 4.5 away, so a reach of 4.4 just misses it. From x =
  // 7 the distances are 9.5 - 7 = 2.5 to Middle, 14.5 - 7 = 7.5 to Far and, going backwards, 7 -
  // 5.5 = 1.5 to Near.
  const Case cases[] = {
      {"nearest", Vector3(0), Vector3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers,
       QueryTriggers::Hit, "Near", 4.5f},
      {"unnormalised direction", Vector3(0), Vector3(7, 0, 0), Physics::kInfinity,
       Physics::kAllLayers, QueryTriggers::Hit, "Near", 4.5f},
      {"too short", Vector3(0), Vector3(1, 0, 0), 4.4f, Physics::kAllLayers, QueryTriggers::Hit,
       nullptr, 0},
      {"from between", Vector3(7, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers,
       QueryTriggers::Hit, "Middle", 2.5f},
      {"mask skips layer 3", Vector3(7, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, ~(1 << 3),
       QueryTriggers::Hit, "Far", 7.5f},
      {"mask and no triggers", Vector3(7, 0, 0), Vector3(1, 0, 0), Physics::kInfinity, ~(1 << 3),
       QueryTriggers::Ignore, nullptr, 0},
      {"backwards", Vector3(7, 0, 0), Vector3(-1, 0, 0), Physics::kInfinity, Physics::kAllLayers,
       QueryTriggers::Hit, "Near", 1.5f},
      {"zero direction", Vector3(0), Vector3(0), Physics::kInfinity, Physics::kAllLayers,
       QueryTriggers::Hit, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found =
        Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // Rows that expect no hit end here, since the fields of hit are checked only after a
    // successful cast.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(Name(hit), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The sign reduces a direction such as (7, 0, 0) to one unit, so this also checks that
    // distance is in world units and not in multiples of the direction's length.
    EXPECT_NEAR(hit.point.x, c.origin.x + glm::sign(c.direction.x) * c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -glm::sign(c.direction.x), 1e-3f);
    // The boxes were made without a mass and so have no body to report.
    EXPECT_FALSE(hit.rigidbody);
  }
}

TEST_F(QueriesTest, RaycastAllIsSortedByDistance) {
  // Coming from x = 20 the hits lie at 4.5, 9.5 and 14.5, the reverse of the order in which the
  // boxes were created. Far is a trigger and is included by default.
  auto hits = Physics::RaycastAll(Vector3(20, 0, 0), Vector3(-1, 0, 0));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(Name(hits[0]), "Far");
  EXPECT_EQ(Name(hits[1]), "Middle");
  EXPECT_EQ(Name(hits[2]), "Near");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);
  // A reach of 12 covers Near at 4.5 and Middle at 9.5 but ends before Far at 14.5.
  EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0), 12.0f, Physics::kAllLayers,
                                QueryTriggers::Ignore)
                .size(),
            2u);
}

TEST_F(QueriesTest, LinecastAndSphereCast) {
  RaycastHit hit;
  // The face of Near is at x = 4.5, so a segment ending at 4 falls short and one ending at 6 goes
  // through it.
  EXPECT_FALSE(Physics::Linecast(Vector3(0), Vector3(4, 0, 0), hit));
  ASSERT_TRUE(Physics::Linecast(Vector3(0), Vector3(6, 0, 0), hit));
  EXPECT_EQ(Name(hit), "Near");
  // A sphere passing beside the boxes touches them; a ray along the same line does not.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.8f, 0), Vector3(1, 0, 0), hit));
  // The boxes end at y = 0.5. The ray at 0.8 clears them by 0.3, while the sphere reaches down to
  // 0.3 and touches.
  ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.8f, 0), 0.5f, Vector3(1, 0, 0), hit));
  EXPECT_EQ(Name(hit), "Near");
  EXPECT_FALSE(Physics::SphereCast(Vector3(0), 0.5f, Vector3(0), hit));
}

TEST_F(QueriesTest, QueriesFollowLayerChangesAndRemovedColliders) {
  GameObject* middle = Find("Middle");
  RaycastHit hit;
  middle->SetLayer(0);
  // The mask still leaves out layer 3, so Middle is found only if its move to layer 0 has taken
  // effect.
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit, 100, ~(1 << 3)));
  EXPECT_EQ(Name(hit), "Middle");
  middle->GetComponent<Collider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(Name(hit), "Far");
}

}  // namespace
}  // namespace rb::test
