/*
 * Checks the rotation conventions and the transform hierarchy against results worked out
 * separately. The first two tests compare with points computed by hand, within a tolerance. The
 * last one rebuilds world matrix, rotation and scale from the local values up the parent chain,
 * and demands exactly what Transform returns. It does so after each of a series of changes, where
 * the order of reads decides which world values are out of date when the next change comes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Objects.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// The tolerance is absolute and applies to each axis by itself, so it suits the small coordinates
// used here.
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
    // Compares the rotations and not the angles, since different Euler triples can describe one
    // rotation: a yaw of 270 equals one of -90.
    EXPECT_LT(Rotation::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 turns forward down (-Y).
  ExpectNear(Rotation::Euler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Rotation::Euler({90, 0, 0}) * Vector3(0, 0, 1), {0, -1, 0});
  ExpectNear(Rotation::LookRotation({0, 0, -1}) * Vector3(0, 0, 1), {0, 0, -1});
  // The quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation, and halfway to a yaw
  // of 90 is 45.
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
  // With false the child keeps its local values and takes its world placement from the parent.
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10 to
  // (12, 0, 0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  // With true the world placement stays and the local values are worked out anew, so the parent's
  // scale of 2 ends up in the child's own.
  child.transform().SetParent(nullptr, true);
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().localScale(), {2, 2, 2});
  EXPECT_FALSE(parent.transform().SetParent(&parent.transform())) << "a cycle is refused";

  GameObject& orbiter = CreateGameObject("O");
  orbiter.transform().SetPosition({1, 0, 0});
  orbiter.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  // A yaw of 90 takes +X to -Z. From there the origin lies along +Z, which is the forward
  // direction expected after LookAt.
  ExpectNear(orbiter.transform().position(), {0, 0, -1});
  orbiter.transform().LookAt({0, 0, 0});
  ExpectNear(orbiter.transform().forward(), {0, 0, 1});
}

// What the world placement must be: the local matrices multiplied from the top down.
Matrix4 ExpectedMatrix(const Transform& t) {
  // The rightmost factor acts first: scale, then rotation, then translation. The recursion ends at
  // a transform without a parent.
  const Matrix4 local = glm::translate(Matrix4(1), t.localPosition()) *
                        glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1), t.localScale());
  return t.parent() ? ExpectedMatrix(*t.parent()) * local : local;
}
Quaternion ExpectedRotation(const Transform& t) {
  return t.parent() ? ExpectedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Multiplies axis by axis and ignores the rotations in between, so under a turned, unevenly scaled
// parent it differs from the scale inside the world matrix.
Vector3 ExpectedScale(const Transform& t) {
  return t.parent() ? ExpectedScale(*t.parent()) * t.localScale() : t.localScale();
}

// The kept world placement follows every change to a transform or any ancestor, exactly, whether
// the transforms were read in between or not: Top > Mid > Leaf, Top > Side, and another root.
TEST_F(TransformTest, KeptWorldPlacementFollowsEveryChangeAboveIt) {
  Transform& top = CreateGameObject("Top").transform();
  Transform& mid = CreateGameObject("Mid").transform();
  Transform& leaf = CreateGameObject("Leaf").transform();
  Transform& side = CreateGameObject("Side").transform();
  Transform& other = CreateGameObject("Other").transform();
  mid.SetParent(&top, false);
  leaf.SetParent(&mid, false);
  side.SetParent(&top, false);
  const std::vector<Transform*> all = {&top, &mid, &leaf, &side, &other};
  // Compares without a tolerance, so the helpers above must group their products as Transform
  // does: float products grouped in another way can round differently.
  auto expectFresh = [&](const Transform& t) {
    EXPECT_EQ(t.localToWorld(), ExpectedMatrix(t)) << t.gameObject().name();
    EXPECT_EQ(t.rotation(), ExpectedRotation(t)) << t.gameObject().name();
    EXPECT_EQ(t.lossyScale(), ExpectedScale(t)) << t.gameObject().name();
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other and must stay in this order. For example, leaf has to leave
  // mid before the change to side can reach it.
  const Change changes[] = {
      {"top moves",
       [&] {
         top.SetLocalPosition({1, 2, 3});
       }},
      {"top turns",
       [&] {
         top.SetLocalEulerAngles({0, 90, 10});
       }},
      {"top grows",
       [&] {
         top.SetLocalScale({2, 1, 3});
       }},
      {"mid turns locally",
       [&] {
         mid.Rotate({30, 0, 0});
       }},
      {"mid turns in the world",
       [&] {
         mid.SetRotation(Rotation::Euler({5, 6, 7}));
       }},
      {"leaf moves in the world",
       [&] {
         leaf.SetPosition({4, 4, 4});
       }},
      {"mid goes under another root", [&] { mid.SetParent(&other, true); }},
      {"the new root moves",
       [&] {
         other.SetPosition({-3, 0, 1});
       }},
      {"mid comes back", [&] { mid.SetParent(&top, false); }},
      {"leaf becomes a root", [&] { leaf.SetParent(nullptr, true); }},
      {"leaf goes under side", [&] { leaf.SetParent(&side, false); }},
      {"side turns round a point",
       [&] {
         side.RotateAround({1, 0, 0}, {0, 1, 0}, 45);
       }},
      {"top looks away",
       [&] {
         top.LookAt({10, 5, -2});
       }},
      {"top moves by",
       [&] {
         top.Translate({0, -1, 0});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    expectFresh(leaf);  // the bottom first, with everything above it stale
    // Reading the rest leaves every transform read before the next change, which must then mark
    // the right ones as out of date.
    for (const Transform* t : all) expectFresh(*t);
  }
  // Several changes with only partial reads in between.
  top.SetLocalPosition({7, 0, 0});
  expectFresh(top);
  side.SetLocalScale({0.5f, 0.5f, 0.5f});
  top.SetLocalEulerAngles({0, 0, 45});
  // Side was last read before top moved, so this one read must take in both changes to top and its
  // own new scale. Leaf hangs under side by now and is read in the loop that follows.
  expectFresh(side);
  for (const Transform* t : all) expectFresh(*t);
}

}  // namespace
}  // namespace rb
