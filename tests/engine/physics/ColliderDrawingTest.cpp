/*
 * Checks that collider outlines go into the engine's debug lines only while their layer is shown,
 * and that triggers get another colour.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/DebugLines.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

class ColliderDrawingTest : public PhysicsFixture {};

TEST_F(ColliderDrawingTest, OutlinesCollidersOnlyWhileTheLayerIsShownTriggersInTheirColour) {
  DebugLines& lines = engine_->debugLines();
  Box("Crate", Vector3(0), Vector3(2));
  Ball("Zone", Vector3(5, 0, 0), 1.0f).GetComponent<Collider>()->SetTrigger(true);
  Frames(1);
  EXPECT_TRUE(lines.lines().empty());
  lines.SetShown(DebugLines::Layer::Colliders, true);
  Frames(1);
  ASSERT_FALSE(lines.lines().empty());
  // The first line serves as the reference colour; the loop needs only one line that differs.
  const glm::vec4 boxColor = lines.lines().front().color;
  float farthest = 0;
  bool triggerColour = false;
  for (const DebugLines::Line& line : lines.lines()) {
    // The sphere at x = 5 with radius 1 is the farthest shape, which gives 6.
    farthest = std::max(farthest, line.from.x);
    triggerColour |= line.color != boxColor;
  }
  EXPECT_TRUE(triggerColour);
  EXPECT_NEAR(farthest, 6.0f, 1e-3f) << "the sphere's circles reach x = 6";
}

}  // namespace
}  // namespace rb::test
