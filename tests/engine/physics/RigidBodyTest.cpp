/*
 * Checks how a RigidBody moves under gravity, friction, forces, frozen axes, kinematic switching,
 * ignored layers and interpolation. Each test builds its objects with the fixture helpers,
 * advances the world and compares a position or velocity with a value that can be worked out by
 * hand. Tests that loop over cases share one engine, so they destroy their objects at the end of
 * each pass to keep them out of the next.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, DroppedBallFallsAndComesToRestOnTheGround) {
  Ground();
  GameObject& ball = Ball("Ball", Vector3(0, 5, 0), 0.5f, 1.0f);
  RigidBody& body = *ball.GetComponent<RigidBody>();
  // Ten steps are 0.2 s: a free fall covers about 0.2 m and reaches about 2 m/s, well past both
  // limits below.
  Steps(10);
  const float early = ball.transform().position().y;
  EXPECT_LT(early, 4.9f) << "the ball must fall";
  EXPECT_LT(body.velocity().y, -1.0f);
  Steps(200);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(RigidBodyTest, BoxOnASlopeSlidesOnlyWhenFrictionIsLow) {
  struct Case {
    float friction;
    bool slides;
  };
  // A box slides when the friction of the contact is below the tangent of the slope's angle. The
  // slope keeps a friction of 1 in both passes, so only the box's own value makes the difference.
  for (const Case& c : {Case{0.05f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.friction);
    GameObject& slope = Box("Slope", Vector3(0, 0, 0), Vector3(20, 1, 20));
    slope.transform().SetEulerAngles(Vector3(0, 0, 20));  // tan 20° ≈ 0.36
    slope.GetComponent<Collider>()->SetFriction(1.0f);
    // On the slope's top face (its centre is 0.5 below it), a little above it.
    const Quaternion tilt = slope.transform().rotation();
    // In contact the centres are 0.5 + 0.5 = 1 apart along the slope's normal, so 1.05 leaves a
    // gap of 0.05. Multiplying by tilt turns that offset from straight up to the normal.
    GameObject& box = Box("Box", tilt * Vector3(0, 1.05f, 0), Vector3(1), 1.0f);
    box.transform().SetRotation(tilt);
    box.GetComponent<Collider>()->SetFriction(c.friction);
    // Lets the box close the gap and settle before its position is taken, so that the landing does
    // not count as sliding.
    Steps(10);
    const Vector3 settled = box.transform().position();
    Steps(50);
    const float moved = glm::length(box.transform().position() - settled);
    if (c.slides) {
      EXPECT_GT(moved, 0.5f);
    } else {
      EXPECT_LT(moved, 0.02f);
    }
    engine_->world().DestroyImmediate(slope);
    engine_->world().DestroyImmediate(box);
  }
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    Vector3 push;
    float expectedUp;  // velocity after one step of 0.02 s, mass 2, no gravity
  };
  // Only Force and Impulse divide by the mass, and only Force and Acceleration scale with the
  // step: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5 and simply 10.
  const Case cases[] = {{ForceMode::Force, Vector3(0, 10, 0), 0.1f},
                        {ForceMode::Acceleration, Vector3(0, 10, 0), 0.2f},
                        {ForceMode::Impulse, Vector3(0, 10, 0), 5.0f},
                        {ForceMode::VelocityChange, Vector3(0, 10, 0), 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& go = Ball("Ball", Vector3(0, 10, 0), 0.5f, 2.0f);
    auto& body = *go.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    Steps(1);
    body.AddForce(c.push, c.mode);
    // Exactly one step, since a second would let a lasting push add up and blur the difference
    // between the modes.
    Steps(1);
    EXPECT_NEAR(body.velocity().y, c.expectedUp, 1e-3f);
    engine_->world().DestroyImmediate(go);
  }
}

TEST_F(RigidBodyTest, FrozenRotationStaysPut) {
  GameObject& go = Box("Box", Vector3(0, 10, 0), Vector3(1), 1.0f);
  auto& body = *go.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetFreezeRotation(glm::bvec3(true, false, true));
  // The torque asks for the same change on all three axes, so any difference afterwards comes from
  // the freeze flags, which leave y alone free.
  body.AddTorque(Vector3(5, 5, 5), ForceMode::VelocityChange);
  Steps(5);
  EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-5f);
  EXPECT_NEAR(body.angularVelocity().z, 0.0f, 1e-5f);
  EXPECT_GT(body.angularVelocity().y, 1.0f);
}

TEST_F(RigidBodyTest, KinematicLimbsFallOnceSimulatedWithTheirCollidersEnabled) {
  Ground();
  std::vector<GameObject*> limbs;
  for (int i = 0; i < 3; ++i) {
    // No mass is passed, so Box adds no RigidBody and the kinematic one below is the only one.
    // Limbs 0.5 wide and 2 apart do not touch each other.
    GameObject& limb = Box("Limb" + std::to_string(i), Vector3(i * 2.0f, 3, 0), Vector3(0.5f));
    limb.GetComponent<Collider>()->SetEnabled(false);
    limb.AddComponent<RigidBody>().SetKinematic(true);
    limbs.push_back(&limb);
  }
  Steps(20);
  for (GameObject* limb : limbs) EXPECT_FLOAT_EQ(limb->transform().position().y, 3.0f);
  for (GameObject* limb : limbs) {
    // Both switches are needed: a kinematic limb would keep hanging at y = 3, and one without its
    // collider would have nothing to land on the ground with.
    limb->GetComponent<RigidBody>()->SetKinematic(false);
    limb->GetComponent<Collider>()->SetEnabled(true);
  }
  Steps(150);
  for (GameObject* limb : limbs) EXPECT_NEAR(limb->transform().position().y, 0.25f, 0.03f);
}

TEST_F(RigidBodyTest, IgnoredLayerPairPassesThrough) {
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    Physics::IgnoreLayerCollision(8, 9, ignore);
    // Asks with the layers swapped, so the setting must hold for the pair in either order.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignore);
    GameObject& ground = Ground();
    ground.SetLayer(9);
    GameObject& box = Box("Box", Vector3(0, 1, 0), Vector3(1), 1.0f);
    box.SetLayer(8);
    // 60 steps are 1.2 s, in which a free fall covers about 7 m. Without the contact the box ends
    // far below -1; with it, the box stops half its height above the ground.
    Steps(60);
    if (ignore) {
      EXPECT_LT(box.transform().position().y, -1.0f);
    } else {
      EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    }
    engine_->world().DestroyImmediate(ground);
    engine_->world().DestroyImmediate(box);
  }
}

TEST_F(RigidBodyTest, InterpolatedBodyIsDrawnBetweenStepsAndHonoursATeleport) {
  frameTime = 0.01;  // two frames per fixed step
  GameObject& go = Ball("Ball", Vector3(0, 10, 0), 0.5f, 1.0f);
  auto& body = *go.GetComponent<RigidBody>();
  body.interpolate = true;
  body.SetUseGravity(false);
  body.SetVelocity(Vector3(1, 0, 0));
  Frames(2);  // one step: the body is at 0.02, drawn at the pose before it
  const float stepped = go.transform().position().x;
  Frames(1);  // half way to the next step
  const float between = go.transform().position().x;
  Frames(1);  // the next step: 0.04
  // At 1 m/s a step covers 0.02, so half a step adds 0.01. Measuring from the earlier drawn
  // position keeps the delay of drawing out of the result.
  EXPECT_NEAR(between, stepped + 0.01f, 2e-3f);
  go.transform().SetPosition(Vector3(50, 10, 0));
  Frames(2);
  // If the old pose were still blended in, x would lie well short of 50. The tolerance leaves room
  // for the 0.02 the body moves on its own during these frames.
  EXPECT_NEAR(go.transform().position().x, 50.0f, 0.05f);
}

}  // namespace
}  // namespace rb::test
