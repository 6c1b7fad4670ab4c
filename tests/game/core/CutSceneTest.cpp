/*
 * Drops a sphere through a trigger box that carries a CutScene and counts the log lines about the
 * player's entry, once with the sphere tagged Player and once Untagged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class CutSceneTest : public test::GameFixture {};

// A body falls through the cut-scene's trigger volume; only the player is noticed.
TEST_F(CutSceneTest, ItsTriggerNoticesOnlyThePlayer) {
  // The level is set through a static call and so outlasts this test, which is why it goes back to
  // Info at the end.
  Log::SetLevel(LogLevel::Debug);
  for (const char* tag : {"Player", "Untagged"}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true,
        "size": [4, 1, 4]}, {"type": "CutScene"}]},
      {"id": 2, "name": "Walker", "tag": ")" +
                                  std::string(tag) + R"(", "position": [0, 3, 0],
       "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "RigidBody"}]}
    ]})",
                              tag));
    // Both rounds write to the same log, so only the difference counts. The comparison on the
    // right turns into 1 for Player and 0 for Untagged.
    const int before = log_.Count("the player entered 'Gate'");
    RunFor(1.5);
    EXPECT_EQ(log_.Count("the player entered 'Gate'") - before, std::string(tag) == "Player");
  }
  Log::SetLevel(LogLevel::Info);
}

}  // namespace
}  // namespace rb
