/*
 * Drives a three-limb ragdoll on a walking character through its two modes: first the limb bodies
 * follow the animated bones, then SetSimulated hands the bones over to physics. The tests compare
 * bone positions and rotations before and after the switch, so each reads its reference pose while
 * the animation still runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/TestGltf.h"

namespace rb {
namespace {

class RagdollTest : public test::EngineFixture {
 protected:
  // The base set-up comes first, since the files go into its content folder; the scene comes last,
  // as it names them.
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(contentDir_ / "models");
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "models" / "hero.glb", std::ios::binary)
        << test::TestGltf::Character().Glb();
    std::ofstream(contentDir_ / "animators" / "walker.json")
        << R"({"layers": [{"states": [{"name": "Walk", "clip": "walk_forward"}]}]})";
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Enemy", "components": [
      {"type": "Model", "model": "hero.glb"},
      {"type": "Animator", "controller": "walker"},
      {"type": "Ragdoll", "limbs": [
        {"bone": "Armature/root/hips", "radius": 0.25, "length": 0.5, "mass": 20},
        {"bone": "Armature/root/hips/spine", "radius": 0.25, "length": 0.4, "mass": 15},
        {"bone": "Armature/root/hips/spine/arm", "radius": 0.08, "length": 0.6, "mass": 3}]}]}]})"))
        << engine_->failure();
  }
  // In the order of the scene's limbs, so that index i here and in bodies() means the same limb.
  std::vector<Transform*> Bones() {
    return {&Find("Enemy/Armature/root/hips")->transform(),
            &Find("Enemy/Armature/root/hips/spine")->transform(),
            &Find("Enemy/Armature/root/hips/spine/arm")->transform()};
  }
  Ragdoll& ragdoll() { return *Find("Enemy")->GetComponent<Ragdoll>(); }
};

TEST_F(RagdollTest, LimbsAreKinematicBodiesThatFollowTheAnimatedPose) {
  RunFor(0.3);
  ASSERT_EQ(ragdoll().bodies().size(), 3u);
  for (const Ref<RigidBody>& body : ragdoll().bodies()) {
    ASSERT_TRUE(body.get());
    EXPECT_TRUE(body->isKinematic());
  }
  const Quaternion before = Bones()[2]->rotation();
  RunFor(0.2);
  EXPECT_NE(Bones()[2]->rotation(), before);  // the arm still swings with the walk
}

TEST_F(RagdollTest, SwitchingToSimulatedKeepsThePoseThenTheLimbsFall) {
  RunFor(0.37);  // mid-swing
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
  for (Transform* bone : Bones()) {
    positions.push_back(bone->position());
    rotations.push_back(bone->rotation());
  }
  ragdoll().SetSimulated(true);
  // With the animator left on, the walk would go on setting the bones that physics now moves.
  EXPECT_FALSE(Find("Enemy")->GetComponent<Animator>()->enabled());
  // One physics step: gravity moves the limbs a couple of millimetres, and each goes on turning
  // as the walk turned it (the arm swings at 160 degrees a second: 3.2 degrees a step).
  Frames(1);
  for (size_t i = 0; i < positions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(ragdoll().bodies()[i]->isKinematic());
    EXPECT_LT(glm::distance(Bones()[i]->position(), positions[i]), 0.01f);
    // The inverse of the old rotation times the new one is the turn between them; the expected 3.2
    // degrees fits under the limit of 4.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(rotations[i]) * Bones()[i]->rotation())), 4.0f);
  }
  RunFor(0.5);
  for (size_t i = 0; i < positions.size(); ++i) {
    // Nothing lies below the character in this scene. Free fall at 9.81 m/s² covers about 1.2 m in
    // half a second, so 0.5 m leaves ample room.
    EXPECT_LT(Bones()[i]->position().y, positions[i].y - 0.5f) << i;
  }
}

TEST_F(RagdollTest, TheLimbsStayJoinedAsTheBodyFallsOnTheGround) {
  GameObject& ground = engine_->world().CreateGameObject("Ground");
  // The box is 1 high and centred at -0.5, which puts its top at height 0.
  ground.transform().SetPosition(Vector3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 20));
  RunFor(0.37);
  auto gap = [&](size_t a, size_t b) {
    return glm::distance(Bones()[a]->position(), Bones()[b]->position());
  };
  // Taken from the animated pose before the switch; after the fall the joints must have kept these
  // distances to within 3 cm.
  const float hipsToSpine = gap(0, 1), spineToArm = gap(1, 2);
  ragdoll().SetSimulated(true);
  RunFor(3.0);
  EXPECT_LT(Bones()[0]->position().y, 0.6f);  // down on the ground
  EXPECT_NEAR(gap(0, 1), hipsToSpine, 0.03f);
  EXPECT_NEAR(gap(1, 2), spineToArm, 0.03f);
}

}  // namespace
}  // namespace rb
