/*
 * Checks that TestSpawner places numbered copies of a template in a row, and what FullReset
 * removes. SetUp writes the template, LoadSpawner loads a scene that uses it, and the tests then
 * call the spawner directly without running frames. The template must exist before Spawn is
 * called, because the scene refers to it only by name.
 */
#include <gtest/gtest.h>

#include "game/core/TestSpawner.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class TestSpawnerTest : public test::GameFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Inner gives each copy a child of its own, so the reset test can look below the first level.
    WriteTemplate("Block", R"({"objects": [{"id": 1, "name": "Block"},
      {"id": 2, "name": "Inner", "parent": 1, "position": [0, 1, 0]}]})");
  }
  // The spawner stands at x = 10 so that world and local placement give different results. Hidden
  // is an inactive child that a full reset must leave alone.
  TestSpawner& LoadSpawner() {
    EXPECT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Spawner", "position": [10, 0, 0], "components": [{"type": "TestSpawner",
        "SpawnObj": "Block", "StartPos": [2, 1, 0], "Offset": [0, 0, 3]}]},
      {"id": 2, "name": "Hidden", "parent": 1, "active": false}
    ]})"));
    return *Find("Spawner")->GetComponent<TestSpawner>();
  }
};

TEST_F(TestSpawnerTest, CopiesStandInARowFromTheStartPositionInWorldSpace) {
  TestSpawner& spawner = LoadSpawner();
  for (int n = 1; n <= 3; ++n) {
    GameObject* copy = spawner.Spawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Object " + std::to_string(n));
    EXPECT_EQ(copy->transform().parent(), &spawner.transform());
    Vector3 at = copy->transform().position();
    // Copy 3 belongs at (2, 1, 9). Were StartPos taken relative to the spawner, x would be 12.
    EXPECT_NEAR(glm::distance(at, Vector3(2, 1, 3.0f * n)), 0, 1e-5) << n;
    // `pos` holds the place of the latest copy, not of the next one.
    EXPECT_NEAR(glm::distance(spawner.pos, at), 0, 1e-5);
    EXPECT_EQ(spawner.count, n);
  }
}

TEST_F(TestSpawnerTest, FullResetDestroysEveryActiveObjectBelowButNotTheSpawner) {
  TestSpawner& spawner = LoadSpawner();
  // A Ref tests false once its object is destroyed, so it can be checked safely after the reset.
  Ref<GameObject> inner(&spawner.Spawn()->transform().Find("Inner")->gameObject());
  spawner.Spawn();
  spawner.FullReset();
  EXPECT_FALSE(inner);
  ASSERT_NE(Find("Spawner"), nullptr);
  // The one child left is Hidden; both copies are gone.
  EXPECT_EQ(Find("Spawner")->transform().childCount(), 1);
  EXPECT_NE(Find("Spawner/Hidden"), nullptr) << "inactive objects stay";
  EXPECT_EQ(spawner.count, 0);
  EXPECT_EQ(spawner.Spawn()->name(), "Object 1");
}

TEST_F(TestSpawnerTest, SpawnWithoutATemplateLogsAndCountsNothing) {
  ASSERT_TRUE(LoadSceneText(
      R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "TestSpawner"}]}]})"));
  TestSpawner& spawner = *Find("S")->GetComponent<TestSpawner>();
  EXPECT_EQ(spawner.Spawn(), nullptr);
  EXPECT_EQ(spawner.count, 0);
  EXPECT_TRUE(log_.Contains("has no SpawnObj"));
}

}  // namespace
}  // namespace rb
