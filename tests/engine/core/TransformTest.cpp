#include <gtest/gtest.h>

#include "engine/core/Objects.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RotationTest, EulerRoundTripsAndAppliesZThenXThenY) {
  for (Vector3 e :
       {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 90), Vector3(350, 5, 180)}) {
    Quaternion q = Rotation::Euler(e);
    Quaternion back = Rotation::Euler(Rotation::ToEuler(q));
    EXPECT_LT(Rotation::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 turns forward down (-Y).
  ExpectNear(Rotation::Euler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Rotation::Euler({90, 0, 0}) * Vector3(0, 0, 1), {0, -1, 0});
  ExpectNear(Rotation::LookRotation({0, 0, -1}) * Vector3(0, 0, 1), {0, 0, -1});
  Quaternion half = Rotation::Slerp(Quaternion(1, 0, 0, 0), Rotation::Euler({0, 90, 0}), 0.5f);
  EXPECT_NEAR(Rotation::ToEuler(half).y, 45, 1e-3);
}

class TransformTest : public test::EngineFixture {};

TEST_F(TransformTest, HierarchyMapsPointsAndKeepsWorldPlacementOnReparent) {
  GameObject& parent = CreateGameObject("P");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = CreateGameObject("C");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  child.transform().SetParent(nullptr, true);
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().localScale(), {2, 2, 2});
  EXPECT_FALSE(parent.transform().SetParent(&parent.transform())) << "a cycle is refused";

  GameObject& orbiter = CreateGameObject("O");
  orbiter.transform().SetPosition({1, 0, 0});
  orbiter.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(orbiter.transform().position(), {0, 0, -1});
  orbiter.transform().LookAt({0, 0, 0});
  ExpectNear(orbiter.transform().forward(), {0, 0, 1});
}

}  // namespace
}  // namespace rb
