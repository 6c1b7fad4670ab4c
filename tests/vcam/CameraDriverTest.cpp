#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/render/Camera.h"

#include "tests/vcam/VcamFixture.h"

namespace rb {
namespace {

using test::VcamFixture;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Which live camera drives the main camera, given priorities and the order of activations.
struct PickCase {
  const char* name;
  std::vector<int> priorities;      // cameras created and activated in this order
  std::vector<int> reactivated;     // then these are deactivated and reactivated, in order
  std::vector<int> disabledByFlag;  // then these have their behaviour switched off
  int expected;                     // index of the winner
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class CameraPickTest : public VcamFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(CameraPickTest, PicksHighestPriorityThenMostRecentlyActivated) {
  const PickCase& c = GetParam();
  CameraDriver& driver = AddDriver();
  std::vector<VirtualCamera*> cameras;
  for (size_t i = 0; i < c.priorities.size(); ++i) {
    cameras.push_back(&AddCamera("cam" + std::to_string(i), c.priorities[i],
                                 Vector3(static_cast<float>(i), 0, 0)));
  }
  for (int i : c.reactivated) Reactivate(*cameras[i]);
  for (int i : c.disabledByFlag) cameras[i]->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(driver.liveCamera(), cameras[c.expected]);
  ExpectNear(driver.transform().position(), cameras[c.expected]->transform().position());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPickTest,
    ::testing::Values(PickCase{"HighestPriority", {5, 20, 10}, {}, {}, 1},
                      PickCase{"NegativePriorities", {-3, -1, -2}, {}, {}, 1},
                      PickCase{"TieGoesToLastCreated", {10, 10, 10}, {}, {}, 2},
                      PickCase{"TieGoesToLastReactivated", {10, 10, 10}, {0}, {}, 0},
                      PickCase{"ReactivatedLowerPriorityStillLoses", {10, 30, 20}, {0, 2}, {}, 1},
                      PickCase{"DisabledBehaviourIsNotLive", {10, 30, 20}, {}, {1}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VcamFixture, ReenablingTheBehaviourCountsAsActivation) {
  CameraDriver& driver = AddDriver(0);
  VirtualCamera& first = AddCamera("first", 10);
  AddCamera("second", 10);
  first.SetEnabled(false);
  first.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(driver.liveCamera(), &first);
}

TEST_F(VcamFixture, FirstCameraIsTakenWithoutBlend) {
  CameraDriver& driver = AddDriver(0.5f);
  VirtualCamera& camera = AddCamera("cam", 10, {3, 4, 5}, {0, 90, 0});
  camera.fieldOfView = 35;
  Frames(1);
  EXPECT_FALSE(driver.isBlending());
  ExpectNear(driver.transform().position(), {3, 4, 5});
  EXPECT_NEAR(Rotation::Angle(driver.transform().rotation(), camera.transform().rotation()), 0,
              1e-2);
  EXPECT_FLOAT_EQ(driver.fieldOfView(), 35);
}

// A switch from A (origin, facing +Z, 60°) to B (x = 10, turned 90°, 40°) with a 0.4 s blend,
// sampled every 0.1 s: the eased curve, not a straight line.
class BlendTest : public VcamFixture {
 protected:
  void SetUp() override {
    VcamFixture::SetUp();
    driver = &AddDriver(0.4f);
    lens = &driver->gameObject().AddComponent<Camera>();
    a = &AddCamera("A", 10, {0, 0, 0}, {0, 0, 0});
    b = &AddCamera("B", 5, {10, 0, 0}, {0, 90, 0});
    a->fieldOfView = 60;
    b->fieldOfView = 40;
    Frames(1);
  }
  CameraDriver* driver = nullptr;
  Camera* lens = nullptr;  // the main camera's own lens, which the driver sets
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(BlendTest, EasesInAndOutAndArrivesAfterBlendTime) {
  ASSERT_EQ(driver->liveCamera(), a);
  b->priority = 20;
  // Eased fraction 3t² − 2t³ at t = 0.25, 0.5, 0.75, 1; a straight line would give t itself.
  const float eased[] = {0.15625f, 0.5f, 0.84375f, 1.0f};
  for (float expected : eased) {
    Frames(5);
    ExpectNear(driver->transform().position(), {10 * expected, 0, 0});
    EXPECT_NEAR(Rotation::Angle(a->transform().rotation(), driver->transform().rotation()),
                90 * expected, 0.05f);
    EXPECT_NEAR(driver->fieldOfView(), 60 - 20 * expected, 1e-3f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, driver->fieldOfView());
  }
  EXPECT_FALSE(driver->isBlending());
  EXPECT_EQ(driver->liveCamera(), b);
  EXPECT_NEAR(Rotation::Angle(driver->transform().rotation(), b->transform().rotation()), 0, 1e-2);
}

TEST_F(BlendTest, BlendEndsOnATargetThatMovesDuringIt) {
  b->priority = 20;
  Frames(10);
  b->transform().SetPosition({20, 5, 0});
  Frames(10);
  ExpectNear(driver->transform().position(), {20, 5, 0});
}

TEST_F(BlendTest, SwitchingBackMidBlendStartsFromWhereTheCameraIs) {
  b->priority = 20;
  Frames(10);  // half way: x = 5
  Vector3 midway = driver->transform().position();
  b->priority = 5;  // back to A, which eases from the midway point, not from B
  Frames(1);
  EXPECT_TRUE(driver->isBlending());
  EXPECT_NEAR(driver->transform().position().x, midway.x, 0.1f);
  Frames(20);
  ExpectNear(driver->transform().position(), {0, 0, 0});
}

TEST_F(BlendTest, DeactivatingTheLiveCameraFallsBackToTheNext) {
  VirtualCamera& c = AddCamera("C", 7, {0, 8, 0});
  Frames(1);
  ASSERT_EQ(driver->liveCamera(), a);
  a->gameObject().SetActive(false);
  Frames(20);
  EXPECT_EQ(driver->liveCamera(), &c);
  ExpectNear(driver->transform().position(), {0, 8, 0});
  Destroy(c.gameObject());
  Frames(20);  // a camera queued for destruction is no longer live
  EXPECT_EQ(driver->liveCamera(), b);
  ExpectNear(driver->transform().position(), {10, 0, 0});
}

TEST_F(BlendTest, WithNoLiveCameraTheMainCameraStaysPut) {
  a->gameObject().SetActive(false);
  b->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(driver->liveCamera(), nullptr);
  ExpectNear(driver->transform().position(), {0, 0, 0});
  b->SetEnabled(true);  // a later camera blends in from where the main camera stayed
  Frames(10);
  ExpectNear(driver->transform().position(), {5, 0, 0});
}

TEST_F(BlendTest, ZeroBlendTimeCuts) {
  driver->blendTime = 0;
  b->priority = 20;
  Frames(1);
  EXPECT_FALSE(driver->isBlending());
  ExpectNear(driver->transform().position(), {10, 0, 0});
}

TEST_F(BlendTest, RemovedDriverNoLongerMovesTheCamera) {
  GameObject& main = driver->gameObject();
  Destroy(*driver);
  Frames(1);
  ASSERT_EQ(main.GetComponent<CameraDriver>(), nullptr);
  b->priority = 20;
  Frames(30);
  ExpectNear(main.transform().position(), {0, 0, 0});
}

TEST_F(BlendTest, DisabledDriverStopsAndCutsOnReenable) {
  driver->SetEnabled(false);
  b->priority = 20;
  Frames(5);
  ExpectNear(driver->transform().position(), {0, 0, 0});
  driver->SetEnabled(true);
  Frames(1);
  EXPECT_FALSE(driver->isBlending());
  ExpectNear(driver->transform().position(), {10, 0, 0});
}

TEST_F(BlendTest, DriverAddedAtRunTimeTakesOver) {
  GameObject& other = CreateGameObject("Second Camera");
  Frames(1);
  CameraDriver& late = other.AddComponent<CameraDriver>();
  Frames(1);
  EXPECT_EQ(late.liveCamera(), a);
  ExpectNear(other.transform().position(), {0, 0, 0});
  DestroyImmediate(late);
  DestroyImmediate(driver->gameObject());
  Frames(2);  // nothing left registered to run after LateUpdate
}

}  // namespace
}  // namespace rb
