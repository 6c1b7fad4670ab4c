/*
 * A shared scene with two groups of blocks is driven by the space key, and the heights, scales and
 * colours of the blocks are read back. The manager's two options decide which group reacts and how
 * blocks are coloured, so the scene text is built from those flags. Load runs one frame to let the
 * behaviours start, PressSpace runs another to deliver the key, and the waits are counted from
 * there. Colours are compared with exact formula results, which may lie outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

#include "game/effects/testManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A manager, an animator group of three blocks (the middle one without a body, so only code moves
// it) and a building group of two blocks. Blocks rest on a floor at height 0.5.
std::string Scene(bool buildingMode, bool randomize) {
  // The options go into the scene text, so they are already set when the manager is created.
  std::string flags = std::string(R"("BuildingMode": )") + (buildingMode ? "true" : "false") +
                      R"(, "Randomize": )" + (randomize ? "true" : "false");
  // The floor is one unit thick and centred at -0.5, which puts its top at 0, and a unit cube
  // resting on it has its centre at 0.5. That height is the base for the height checks.
  return R"({"objects": [
    {"id": 1, "name": "Manager", "components": [{"type": "testManager", )" +
         flags + R"(}]},
    {"id": 2, "name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
     "components": [{"type": "BoxCollider"}]},
    {"id": 10, "name": "Bumps", "components": [{"type": "testAnimator", "waitTime": 0.5, "xForce": 6},
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.5, 0.5, 0.5]}]}]},
    {"id": 11, "name": "A", "parent": 10, "position": [0, 0.5, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.2, 0.4, 0.9]}]},
      {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}]},
    {"id": 12, "name": "B", "parent": 10, "position": [3, 0.5, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.3, 0.3, 0.3]}]}]},
    {"id": 13, "name": "C", "parent": 10, "position": [6, 0.5, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.3, 0.3, 0.3]}]},
      {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}]},
    {"id": 20, "name": "Builds", "position": [20, 0, 0], "components": [
      {"type": "testBuildings", "waitTime": 0.5, "maxHeight": 3}]},
    {"id": 21, "name": "D", "parent": 20, "position": [0, 0.5, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.3, 0.3, 0.3]}]}]},
    {"id": 22, "name": "E", "parent": 20, "position": [3, 0.5, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.3, 0.3, 0.3]}]}]}
  ]})";
}

class TestSceneBehavioursTest : public test::GameFixture {
 protected:
  // A failed ASSERT in here returns from this helper only, and the calling test goes on.
  void Load(bool buildingMode, bool randomize = false) {
    ASSERT_TRUE(LoadSceneText(Scene(buildingMode, randomize)));
    Frames(1);
  }
  // The press is delivered by the frame run here. The release is only queued, so it arrives with
  // the first frame the caller runs.
  void PressSpace() {
    engine_->input().QueueKey("space", true);
    Frames(1);
    engine_->input().QueueKey("space", false);
  }
  Color ColorOf(const char* path) {
    return Find(path)->GetComponent<MeshRenderer>()->material().color;
  }
  float Height(const char* path) { return Find(path)->transform().position().y; }
  Vector3 Scale(const char* path) { return Find(path)->transform().localScale(); }
};

TEST_F(TestSceneBehavioursTest, ASecondManagerRemovesItselfAndTheFirstStaysInCharge) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "First", "components": [{"type": "testManager", "BuildingMode": true}]},
    {"id": 2, "name": "Second", "components": [{"type": "testManager"}]}
  ]})"));
  Frames(1);
  ASSERT_TRUE(testManager::instance);
  EXPECT_EQ(&testManager::instance->gameObject(), Find("First"));
  // One frame has passed since loading, and by then the second manager must have taken its own
  // behaviour off the object.
  EXPECT_EQ(Find("Second")->GetComponent<testManager>(), nullptr);
  EXPECT_NE(Find("Second"), nullptr) << "only the behaviour goes, not its object";
}

TEST_F(TestSceneBehavioursTest, SpaceBumpsOrBuildsOneBlockAfterAnotherByTheMode) {
  for (bool buildingMode : {false, true}) {
    SCOPED_TRACE(buildingMode ? "building mode" : "animator mode");
    Load(buildingMode);
    PressSpace();
    // With the frame of the key press this is about 0.42 s, short of the 0.5 s wait. The next 0.2
    // s reaches about 0.62 s, after the first block's turn but before the second's at about 1 s.
    RunFor(0.4);
    EXPECT_NEAR(Height("Bumps/A"), 0.5f, 0.01f) << "nothing before the first wait";
    EXPECT_EQ(Scale("Builds/D"), Vector3(1, 1, 1));
    RunFor(0.2);  // the first block's turn
    if (buildingMode) {
      EXPECT_NEAR(Height("Bumps/A"), 0.5f, 0.01f) << "building mode never bumps";
      Vector3 s = Scale("Builds/D");
      // Width and depth are drawn between 0.9 and 1.8, and the height between 1 and the scene's
      // maxHeight of 3.
      EXPECT_TRUE(s.x >= 0.9f && s.x <= 1.8f && s.y >= 1 && s.y <= 3 && s.z >= 0.9f && s.z <= 1.8f);
      EXPECT_EQ(Scale("Builds/E"), Vector3(1, 1, 1)) << "the second waits its turn";
    } else {
      // With a mass of 1 the block leaves at 6 units a second, so the short time since its turn is
      // enough to clear the 0.1 margin.
      EXPECT_GT(Height("Bumps/A"), 0.6f) << "an impulse of 6 throws the block up";
      EXPECT_EQ(Scale("Builds/D"), Vector3(1, 1, 1)) << "animator mode never builds";
      // C is checked rather than B because B has no body and would stay put even if it were bumped
      // too early.
      EXPECT_NEAR(Height("Bumps/C"), 0.5f, 0.01f) << "the third waits its turn";
    }
  }
}

TEST_F(TestSceneBehavioursTest, HeightColoursFollowTheFormulaUnclampedAndSkipRestingBlocks) {
  Load(false);
  Frames(2);
  EXPECT_EQ(ColorOf("Bumps/B"), (Color{0.3f, 0.3f, 0.3f, 1})) << "at rest: untouched";
  // B has no body: only this test moves it. 6 units above the resting height 0.5.
  Find("Bumps/B")->transform().SetPosition({3, 6.5f, 0});
  Frames(1);
  Color b = ColorOf("Bumps/B");
  EXPECT_FLOAT_EQ(b.r, 1.5f) << "6 × 0.25, not clamped to 1";
  EXPECT_FLOAT_EQ(b.g, 0.4f) << "green is the first block's green at start";
  // Blue is one minus red, so 1 - 1.5 gives -0.5.
  EXPECT_FLOAT_EQ(b.b, -0.5f);
  EXPECT_FLOAT_EQ(b.a, 1.0f);
  EXPECT_EQ(ColorOf("Bumps"), (Color{0.5f, 0.5f, 0.5f, 1})) << "the parent is never coloured";
  // Two units below the resting height the formula would give a red of -0.5, so an unchanged 1.5
  // shows that it was not applied.
  Find("Bumps/B")->transform().SetPosition({3, -1.5f, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(ColorOf("Bumps/B").r, 1.5f) << "below the resting height it keeps its colour";
}

TEST_F(TestSceneBehavioursTest, RandomizeColoursEachBumpedBlockAndStopsHeightColouring) {
  Load(false, true);
  PressSpace();
  // Long enough for A's turn at 0.5 s and too short for B's at about 1 s. B must not have had its
  // turn, or a random colour would spoil the last check.
  RunFor(0.6);
  Color a = ColorOf("Bumps/A");
  EXPECT_NE(a, (Color{0.2f, 0.4f, 0.9f, 1}));
  EXPECT_TRUE(a.r >= 0 && a.r <= 1 && a.g >= 0 && a.g <= 1 && a.b >= 0 && a.b <= 1 && a.a == 1);
  // The same move gives B a red of 1.5 when Randomize is off.
  Find("Bumps/B")->transform().SetPosition({3, 6.5f, 0});
  Frames(1);
  EXPECT_EQ(ColorOf("Bumps/B"), (Color{0.3f, 0.3f, 0.3f, 1})) << "no height colours while random";
}

TEST_F(TestSceneBehavioursTest, ChangeColorColoursByHeightWhateverTheOptions) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Manager", "components": [{"type": "testManager", "Randomize": true}]},
    {"id": 2, "name": "Block", "position": [0, 2, 0], "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0.1, 0.7, 0.1]}]},
      {"type": "changeColor"}]}
  ]})"));
  Frames(1);
  // Unlike the blocks of the animator group, this one is coloured even at its start height: red is
  // a, blue is 1 - a, and green keeps its starting 0.7.
  EXPECT_EQ(ColorOf("Block"), (Color{0, 0.7f, 1, 1})) << "at its start height: a = 0";
  Find("Block")->transform().SetPosition({0, -2, 0});
  Frames(1);
  Color c = ColorOf("Block");
  // The block started at y = 2 and is now at -2, so a = -4 × 0.25 = -1 and blue is 1 - (-1) = 2.
  EXPECT_FLOAT_EQ(c.r, -1.0f) << "4 below: a = -1, unclamped";
  EXPECT_FLOAT_EQ(c.g, 0.7f);
  EXPECT_FLOAT_EQ(c.b, 2.0f);
}

}  // namespace
}  // namespace rb
