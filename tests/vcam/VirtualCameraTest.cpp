/*
 * Loads a small rig from scene text and checks that a virtual camera tracks its targets and that
 * the driver on the main camera takes over its pose and field of view. The rig tests start after
 * one frame has run; those that move or destroy objects run further frames before reading results.
 * The last test builds its camera directly on the base fixture, without the rig.
 */
#include <gtest/gtest.h>

#include "tests/vcam/VcamFixture.h"

namespace rb {
namespace {

using test::VcamFixture;

// A rig from a scene file: the camera follows the player from behind and above and looks at a
// point of interest; the driver on the main camera copies it.
constexpr const char* kRig = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "CameraDriver", "blendTime": 0.25}]},
  {"id": 2, "name": "Player", "position": [1, 0, 2]},
  {"id": 3, "name": "Focus", "position": [1, 1, 12]},
  {"id": 4, "name": "Chase", "components": [{"type": "VirtualCamera", "priority": 15,
   "follow": 2, "lookAt": 3, "followOffset": [0, 1, -3], "fieldOfView": 45}]}
]})";

class VirtualCameraTest : public VcamFixture {
 protected:
  void SetUp() override {
    VcamFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(kRig));
    Frames(1);
    driver = Find("Main Camera")->GetComponent<CameraDriver>();
    chase = Find("Chase")->GetComponent<VirtualCamera>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference both
    // pointers unchecked.
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(chase, nullptr);
  }
  CameraDriver* driver = nullptr;
  VirtualCamera* chase = nullptr;
};

TEST_F(VirtualCameraTest, FieldsLoadFromTheSceneFile) {
  EXPECT_EQ(chase->priority, 15);
  EXPECT_EQ(chase->follow.get(), &Find("Player")->transform());
  EXPECT_EQ(chase->lookAt.get(), &Find("Focus")->transform());
  EXPECT_FLOAT_EQ(driver->blendTime, 0.25f);
  // The scene gives the driver no field of view, so 45 must have come from Chase during the frame
  // run in SetUp.
  EXPECT_FLOAT_EQ(driver->fieldOfView(), 45);
}

TEST_F(VirtualCameraTest, FollowsWithOffsetAndLooksAtTheTarget) {
  Transform& player = Find("Player")->transform();
  // Steps accumulate: the player stands at (1, 0, 2), then (5, 0, 1), then (3, 3, 1), so the last
  // expected camera position is (3, 4, -2).
  for (Vector3 step : {Vector3(0, 0, 0), Vector3(4, 0, -1), Vector3(-2, 3, 0)}) {
    player.Translate(step);
    Frames(1);
    Vector3 expected = player.position() + Vector3(0, 1, -3);
    Vector3 toFocus = glm::normalize(Find("Focus")->transform().position() - expected);
    // The driver must match within the same frame, despite its nonzero blendTime.
    for (Transform* t : {&chase->transform(), &driver->transform()}) {
      EXPECT_NEAR(glm::distance(t->position(), expected), 0, 1e-4f);
      // Both vectors have unit length, so a dot product near 1 means they point the same way.
      EXPECT_NEAR(glm::dot(t->forward(), toFocus), 1, 1e-4f);
    }
  }
}

TEST_F(VirtualCameraTest, LostTargetsLeaveTheCameraWhereItWas) {
  Vector3 position = chase->transform().position();
  Quaternion rotation = chase->transform().rotation();
  Destroy(*Find("Player"));
  Destroy(*Find("Focus"));
  Frames(3);
  EXPECT_FALSE(chase->follow);
  EXPECT_FALSE(chase->lookAt);
  EXPECT_NEAR(glm::distance(chase->transform().position(), position), 0, 1e-5f);
  EXPECT_NEAR(Rotation::Angle(chase->transform().rotation(), rotation), 0, 1e-2f);
}

TEST_F(VcamFixture, WithoutTargetsTheCameraKeepsItsOwnPlacement) {
  VirtualCamera& camera = AddCamera("Fixed", 10, {2, 3, 4}, {10, 20, 0});
  // Read back before any frame runs, so the comparison does not depend on how the angles are
  // converted.
  Quaternion rotation = camera.transform().rotation();
  Frames(2);
  EXPECT_NEAR(glm::distance(camera.transform().position(), Vector3(2, 3, 4)), 0, 1e-5f);
  EXPECT_NEAR(Rotation::Angle(camera.transform().rotation(), rotation), 0, 1e-2f);
}

}  // namespace
}  // namespace rb
