/*
 * Checks how scene text turns into physics components and how bad text is refused. One test loads
 * a valid scene, runs it and reads the settings back from the components. The parameterised suite
 * wraps a faulty fragment in a one-object scene and expects the load to fail with a one-line
 * message and an empty world.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

class PhysicsSceneTest : public PhysicsFixture {};

TEST_F(PhysicsSceneTest, SceneFileCarriesBodiesCollidersAndLayers) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "layer": 4,
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.9}]},
    {"id": 2, "name": "Crate", "position": [0, 3, 0],
     "components": [{"type": "RigidBody", "mass": 5, "drag": 0.1, "freezeRotationY": true,
                     "interpolate": true},
                    {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0],
                     "bounciness": 0}]},
    {"id": 3, "name": "Door", "components": [{"type": "CapsuleCollider", "direction": "X",
                                              "isTrigger": true, "enabled": false}]},
    {"id": 4, "name": "Hero", "position": [5, 1, 0],
     "components": [{"type": "CharacterController", "radius": 0.3, "stepOffset": 0.2}]}
  ]})"));
  // At 0.02 s a step this is two seconds, while the crate's fall of 2.5 m takes about 0.7 s, so it
  // has time to come to rest.
  Frames(100);
  GameObject* ground = Find("Ground");
  GameObject* crate = Find("Crate");
  // Stops the test here, because both pointers are dereferenced below.
  ASSERT_TRUE(ground && crate);
  EXPECT_EQ(ground->layer(), 4);
  EXPECT_FLOAT_EQ(ground->GetComponent<BoxCollider>()->friction(), 0.9f);
  EXPECT_FLOAT_EQ(crate->GetComponent<RigidBody>()->mass(), 5.0f);
  EXPECT_TRUE(crate->GetComponent<RigidBody>()->freezeRotation().y);
  // The ground is 1 thick and centred at -0.5, so its top is at 0 and the sphere's centre rests
  // one radius above it.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(Find("Door")->GetComponent<CapsuleCollider>()->direction(), CapsuleDirection::X);
  // A collider loaded with enabled false still exists and keeps its fields, as the direction check
  // shows, but is not part of the physics world.
  EXPECT_FALSE(Find("Door")->GetComponent<CapsuleCollider>()->inWorld());
  EXPECT_FLOAT_EQ(Find("Hero")->GetComponent<CharacterController>()->stepOffset, 0.2f);
}

// One row of the table: a JSON fragment to put into the object, and the text its failure must
// contain.
struct BadObject {
  const char* object;
  const char* message;
};

class PhysicsSceneErrorsTest : public PhysicsFixture,
                               public ::testing::WithParamInterface<BadObject> {};

TEST_P(PhysicsSceneErrorsTest, BadValueFailsWithOneLine) {
  const BadObject& c = GetParam();
  // The fragment follows a comma, so it has to be a complete key and value. The first row gives
  // {"id": 1, "name": "Thing", "layer": 32}.
  const std::string json =
      std::string(R"({"objects": [{"id": 1, "name": "Thing", )") + c.object + "}]}";
  EXPECT_FALSE(LoadSceneText(json));
  const std::string& failure = engine_->failure();
  EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
  EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
  // The object's id and name are valid, yet it must not stay behind: a failed load adds nothing to
  // the world.
  EXPECT_EQ(engine_->world().objectCount(), 0u);
}

// 32 is the first number past the layer range 0..31 and fails as a range error, while a string in
// the same field fails with a different message. The other rows cover a wrong type, an unknown
// enum name and an array that is too short.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSceneErrorsTest,
    ::testing::Values(
        BadObject{R"("layer": 32)", "field 'layer': wrong type (integer out of range)"},
        BadObject{R"("layer": "Water")",
                  "field 'layer': wrong type (expected a layer number 0..31)"},
        BadObject{R"("components": [{"type": "RigidBody", "mass": "heavy"}])",
                  "component 'RigidBody', field 'mass': wrong type (expected a number)"},
        BadObject{R"("components": [{"type": "CapsuleCollider", "direction": "W"}])",
                  "component 'CapsuleCollider', field 'direction': wrong type (expected one of: "
                  "X, Y, Z)"},
        BadObject{R"("components": [{"type": "BoxCollider", "size": [1, 2]}])",
                  "component 'BoxCollider', field 'size': wrong type (expected an array of 3 "
                  "numbers)"}));

}  // namespace
}  // namespace rb::test
