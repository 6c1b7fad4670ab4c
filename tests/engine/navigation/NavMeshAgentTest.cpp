/*
 * Runs agents on a navigation mesh inside a stepped engine and checks how they walk, stop, avoid
 * each other, turn, warp and leave. SetUp places the surface and a 30 m ground; each test then
 * adds its agents and obstacles, sets destinations and runs frames, since the agents move only as
 * frames pass. Positions are compared mostly on the ground plane, with tolerances wide enough for
 * the voxel rounding of the mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DebugLines.h"

#include "engine/navigation/NavMesh.h"

#include "tests/engine/navigation/NavigationTestSupport.h"

namespace rb {
namespace {

using test::NavigationFixture;

// Leaves out height, because an agent on the mesh may sit up to about a voxel above the ground,
// which would swamp the tight limits used below.
float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class NavMeshAgentTest : public NavigationFixture {
 protected:
  void SetUp() override {
    NavigationFixture::SetUp();
    Surface();
    // The ground covers -15..15 on x and z, so the destinations used below lie on it while the
    // warp to x = 100 does not.
    Ground(glm::vec3(0), 30);
  }
  /// Steps frames until `agent` is within 0.1 m of its destination, at most `seconds`, calling
  /// `each` after every frame. True when it arrived.
  template <class Each>
  bool WalkUntilArrived(NavMeshAgent& agent, double seconds, Each each) {
    // The cast truncates to whole frames, so a limit shorter than one frame steps nothing and
    // returns false.
    for (int frame = 0; frame < static_cast<int>(seconds / frameTime); ++frame) {
      Frames(1);
      each();
      // While a path is still pending the agent does not count as arrived, however near it already
      // stands.
      if (!agent.pathPending() && Flat(agent.transform().position(), agent.destination()) < 0.1f)
        return true;
    }
    return false;
  }
};

TEST_F(NavMeshAgentTest, WalksAroundAWallWithoutCrossingIt) {
  Box(glm::vec3(0), glm::vec3(10, 2, 1));  // a wall across the straight line, x in -5..5
  NavMeshAgent& agent = Agent("Walker", glm::vec3(0, 0, -6));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(0, 0, 6)));

  NavMeshPath path;
  ASSERT_TRUE(
      NavMesh::CalculatePath(glm::vec3(0, 0, -6), glm::vec3(0, 0, 6), NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // Start and end are corners too, so three is the least that proves a bend.
  EXPECT_GE(path.corners.size(), 3u) << "the path bends around the wall";

  float walked = 0;
  glm::vec3 last = agent.transform().position();
  // The ASSERT inside this lambda leaves only the lambda: a crossing is recorded as a failure, but
  // the walk goes on to its end.
  const bool arrived = WalkUntilArrived(agent, 20, [&] {
    const glm::vec3 p = agent.transform().position();
    // The wall's footprint is x -5..5 and z -0.5..0.5, and it is the agent's centre that must stay
    // out of it.
    ASSERT_FALSE(std::abs(p.x) < 5.0f && std::abs(p.z) < 0.5f) << p.x << ", " << p.z;
    walked += Flat(p, last);
    last = p;
  });
  EXPECT_TRUE(arrived) << "stopped at " << last.x << ", " << last.z;
  // The straight line is 12 m, while even the tightest way round an end of the wall is nearly 16
  // m, so 13 separates the two despite the 0.1 m arrival tolerance.
  EXPECT_GT(walked, 13.0f) << "went round the 10 m wall, not through it";
  EXPECT_NEAR(agent.remainingDistance(), 0.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, StopsWhenStoppedAndGoesOnWhenResumed) {
  NavMeshAgent& agent = Agent("Walker", glm::vec3(-10, 0, 0));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 0)));
  RunFor(1.0);
  EXPECT_GT(glm::length(agent.velocity()), 1.0f);

  agent.isStopped = true;
  RunFor(1.0);  // slows down at its acceleration
  // The position is taken only after a second of braking, so any later movement is drift and not
  // slowing down.
  const glm::vec3 held = agent.transform().position();
  RunFor(1.0);
  EXPECT_LT(Flat(agent.transform().position(), held), 1e-3f);
  EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
  EXPECT_TRUE(agent.hasPath()) << "a stopped agent keeps its path";

  agent.isStopped = false;
  EXPECT_TRUE(WalkUntilArrived(agent, 10, [] {}));
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistance) {
  NavMeshAgent& agent = Agent("Walker", glm::vec3(-10, 0, 0));
  agent.stoppingDistance = 3;
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 0)));
  // A fixed run replaces WalkUntilArrived, which waits for 0.1 m from the destination and would
  // never succeed for an agent that halts up to 3 m short.
  RunFor(10.0);
  const float left = agent.remainingDistance();
  EXPECT_LE(left, 3.0f);
  // The lower bound shows that the agent halted near the 3 m limit instead of coasting on to the
  // goal.
  EXPECT_GT(left, 2.0f);
  EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
}

TEST_F(NavMeshAgentTest, CrossingAgentsKeepApart) {
  // The two start 0.1 m to either side of the x axis, so they do not meet exactly head-on.
  NavMeshAgent& a = Agent("A", glm::vec3(-8, 0, 0.1f));
  NavMeshAgent& b = Agent("B", glm::vec3(8, 0, -0.1f));
  ASSERT_TRUE(a.SetDestination(glm::vec3(8, 0, 0)));
  ASSERT_TRUE(b.SetDestination(glm::vec3(-8, 0, 0)));
  float closest = INFINITY;
  // All 400 frames run even after both have arrived, so `closest` covers the whole crossing and
  // the final positions are settled ones.
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(closest, 0.9f) << "radii 0.5 each";
  EXPECT_LT(Flat(a.transform().position(), glm::vec3(8, 0, 0)), 0.5f);
  EXPECT_LT(Flat(b.transform().position(), glm::vec3(-8, 0, 0)), 0.5f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsWhereItWalks) {
  NavMeshAgent& agent = Agent("Walker", glm::vec3(0, 0, 0));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 0)));
  RunFor(2.0);
  const glm::vec3 forward = agent.transform().forward();
  // An x component above 0.99 means facing +X to within about 8 degrees.
  EXPECT_GT(forward.x, 0.99f);
}

TEST_F(NavMeshAgentTest, LeavesTheCrowdSafelyWhenDestroyedOrDeactivated) {
  NavMeshAgent& doomed = Agent("Doomed", glm::vec3(-10, 0, 1));
  NavMeshAgent& queued = Agent("Queued", glm::vec3(-10, 0, -1));
  NavMeshAgent& sleeper = Agent("Sleeper", glm::vec3(-10, 0, 3));
  for (NavMeshAgent* agent : {&doomed, &queued, &sleeper})
    ASSERT_TRUE(agent->SetDestination(glm::vec3(10, 0, 0)));
  RunFor(0.5);

  // Three agents leave the crowd while walking: one at once, one through the deferred Destroy and
  // one by deactivation. `doomed` and `queued` must not be used after this point.
  engine_->world().DestroyImmediate(doomed.gameObject());
  engine_->world().Destroy(queued.gameObject());
  GameObject& sleeperObject = sleeper.gameObject();
  sleeperObject.SetActive(false);
  EXPECT_FALSE(sleeper.isOnNavMesh());
  RunFor(0.5);

  // Back at another place: it joins there, with no destination.
  sleeperObject.transform().SetPosition(glm::vec3(5, 0, 5));
  sleeperObject.SetActive(true);
  // Reactivating is followed by a few frames before the checks, which gives the agent time to join
  // the mesh at its new place.
  RunFor(0.2);
  EXPECT_TRUE(sleeper.isOnNavMesh());
  EXPECT_FALSE(sleeper.hasPath());
  EXPECT_LT(Flat(sleeperObject.transform().position(), glm::vec3(5, 0, 5)), 0.05f);

  // A new agent takes a freed slot and walks.
  NavMeshAgent& late = Agent("Late", glm::vec3(-10, 0, 1));
  ASSERT_TRUE(late.SetDestination(glm::vec3(-5, 0, 1)));
  EXPECT_TRUE(WalkUntilArrived(late, 5, [] {}));

  // The surface going away takes the mesh; the agent stays, off the mesh.
  engine_->world().DestroyImmediate(*Find("Navigation"));
  RunFor(0.2);
  EXPECT_FALSE(late.isOnNavMesh());
  // With no mesh left a destination must be refused, not kept as pending.
  EXPECT_FALSE(late.SetDestination(glm::vec3(0)));
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentOnTheMesh) {
  NavMeshAgent& agent = Agent("Walker", glm::vec3(0, 0, 0));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 0)));
  // The target floats 0.5 m above the ground: the warp must drop the agent onto the mesh and
  // discard the path it was following.
  EXPECT_TRUE(agent.Warp(glm::vec3(-5, 0.5f, 5)));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Flat(agent.transform().position(), glm::vec3(-5, 0, 5)), 0.05f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.25f) << "on the mesh, a voxel above";
  // A target far from the mesh makes the warp fail, and the agent must keep the place it got from
  // the earlier one, also after more frames.
  EXPECT_FALSE(agent.Warp(glm::vec3(100, 0, 0)));
  RunFor(0.2);
  EXPECT_LT(Flat(agent.transform().position(), glm::vec3(-5, 0, 5)), 0.05f) << "it stays there";
}

TEST_F(NavMeshAgentTest, DrawsTheMeshAndPathsOnlyWhileTheLayerIsShown) {
  NavMeshAgent& agent = Agent("Walker", glm::vec3(0, 0, 0));
  ASSERT_TRUE(agent.SetDestination(glm::vec3(10, 0, 0)));
  Frames(2);
  // The agent has a path by now, so an empty list shows that the hidden layer draws nothing, not
  // that there was nothing to draw.
  EXPECT_TRUE(engine_->debugLines().lines().empty());

  engine_->debugLines().SetShown(DebugLines::Layer::Navigation, true);
  Frames(1);
  const auto& lines = engine_->debugLines().lines();
  EXPECT_GT(lines.size(), 4u);
  // Looks for a segment ending near (10, 0, 0). The ground reaches x = 15, so its border lies well
  // beyond the goal.
  const bool pathDrawn = std::any_of(lines.begin(), lines.end(), [](const DebugLines::Line& l) {
    return l.to.x > 9.5f && std::abs(l.to.z) < 0.1f;
  });
  EXPECT_TRUE(pathDrawn) << "the agent's path ends at its destination";
}

}  // namespace
}  // namespace rb
