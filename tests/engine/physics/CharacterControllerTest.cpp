/*
 * Moves a character controller through small scenes of boxes and checks where it ends up and which
 * contacts it reports. SetUp leaves it standing on the ground; Walk then repeats one Move and one
 * frame. The steps carry a small downward part that keeps the character pressed to the ground, so
 * the grounded state and collision flags of the last Move can be checked afterwards.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

/// A character 2 m tall (radius 0.4) standing on the ground at the origin, stepOffset 0.3.
class CharacterControllerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground();
    GameObject& go = Object("Player", Vector3(0, 1.0f, 0));
    character = &go.AddComponent<CharacterController>();
    character->SetRadius(0.4f);
    character->SetHeight(2.0f);
    // The centre at y = 1 is half the height, so the feet are at ground level. The short move down
    // makes the contact that the grounded state needs before a test begins.
    character->Move(Vector3(0, -0.1f, 0));
  }
  /// Moves `steps` times by `delta` (one Move per frame, as a game would).
  void Walk(const Vector3& delta, int steps) {
    for (int i = 0; i < steps; ++i) {
      character->Move(delta);
      Frames(1);
    }
  }
  Vector3 position() const { return character->transform().position(); }

  CharacterController* character = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnTheGround) {
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
  EXPECT_TRUE(HasFlag(character->collisionFlags(), CollisionFlags::Below));
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
  Box("Wall", Vector3(0, 1, 2), Vector3(10, 2, 0.5f));  // its near face at z = 1.75
  // Unhindered this would reach 4 m on both axes. The wall holds the centre at about z = 1.75 -
  // 0.4 = 1.35, while x must still get past 3.5.
  Walk(Vector3(0.1f, -0.05f, 0.1f), 40);
  EXPECT_LT(position().z, 1.75f - 0.4f + 0.01f) << "stopped by the wall";
  EXPECT_GT(position().z, 1.75f - 0.4f - 0.1f);
  EXPECT_GT(position().x, 3.5f) << "kept sliding along it";
  EXPECT_TRUE(HasFlag(character->collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(character->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToStepOffsetOnly) {
  struct Case {
    float height;
    bool climbs;
  };
  // The two heights lie on either side of the step offset of 0.3.
  for (const Case& c : {Case{0.2f, true}, Case{0.45f, false}}) {
    SCOPED_TRACE(c.height);
    // Puts the character back from where the case before left it, and the move down grounds it
    // again.
    character->transform().SetPosition(Vector3(0, 1.0f, 0));
    character->Move(Vector3(0, -0.1f, 0));
    // The step covers x 2..4. Thirty moves of 0.1 bring a climbing character to x = 3, on top of
    // it; a blocked one stops with its centre at 2 - 0.4 = 1.6.
    GameObject& step = Box("Step", Vector3(3, c.height * 0.5f, 0), Vector3(2, c.height, 4));
    Walk(Vector3(0.1f, -0.05f, 0), 30);
    if (c.climbs) {
      EXPECT_NEAR(position().y, 1.0f + c.height, 0.05f);
      EXPECT_GT(position().x, 2.5f);
    } else {
      EXPECT_NEAR(position().y, 1.0f, 0.05f);
      EXPECT_LT(position().x, 2.0f - 0.4f + 0.01f);
    }
    EXPECT_TRUE(character->isGrounded());
    // Removed at once, so the next case meets only its own step.
    world().DestroyImmediate(step);
  }
}

TEST_F(CharacterControllerTest, WalksUpAGentleSlopeButNotASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case& c : {Case{20.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    character->transform().SetPosition(Vector3(0, 1.0f, 0));
    character->Move(Vector3(0, -0.1f, 0));
    // A ramp whose foot is at x = 2, rising along +X.
    const float length = 10.0f;
    const float a = glm::radians(c.degrees);
    GameObject& ramp = Box("Ramp", Vector3(0), Vector3(length, 0.2f, 4));
    ramp.transform().SetEulerAngles(Vector3(0, 0, c.degrees));
    // The box turns about its centre, so the centre goes half a length up the slope from the foot
    // at x = 2. For 20 degrees that is about (6.70, 1.71).
    ramp.transform().SetPosition(
        Vector3(2 + std::cos(a) * length * 0.5f, std::sin(a) * length * 0.5f, 0));
    Walk(Vector3(0.08f, -0.05f, 0), 60);
    if (c.climbs) {
      EXPECT_GT(position().y, 1.5f);
    } else {
      EXPECT_LT(position().y, 1.0f + 0.45f) << "no higher than its capsule reaches up the foot";
      EXPECT_LT(position().x, 2.5f);
    }
    world().DestroyImmediate(ramp);
  }
}

TEST_F(CharacterControllerTest, EntersTriggersAndIsInertWhenDisabled) {
  GameObject& water = Box("Water", Vector3(3, 0.5f, 0), Vector3(2, 1, 4));
  water.GetComponent<Collider>()->SetTrigger(true);
  Record(water);
  // The water covers x 2..4 and the walk ends near x = 3, so the character is still inside when it
  // is disabled below.
  Walk(Vector3(0.1f, -0.05f, 0), 30);
  ASSERT_FALSE(contacts.empty());
  EXPECT_EQ(contacts.front(), "Water:TriggerEnter:Player");
  EXPECT_GT(position().x, 2.5f) << "a trigger does not block";

  character->SetEnabled(false);
  const Vector3 before = position();
  EXPECT_EQ(character->Move(Vector3(1, 0, 0)), CollisionFlags::None);
  EXPECT_EQ(position(), before);
  // Disabling must also end the overlap, and frames have to run before the exit is reported.
  Frames(2);
  EXPECT_EQ(contacts.back(), "Water:TriggerExit:Player");
}

TEST_F(CharacterControllerTest, PushesSimulatedBodiesButIsNotStoppedByThem) {
  GameObject& crate = Box("Crate", Vector3(2, 0.5f, 0), Vector3(1), 1.0f);
  Frames(5);
  // The walk covers 2 m. The character's front, 0.4 ahead of its centre, meets the crate's near
  // face at x = 1.5, so the crate has to give way for the rest.
  Walk(Vector3(0.05f, -0.05f, 0), 40);
  EXPECT_GT(crate.transform().position().x, 2.3f);
}

}  // namespace
}  // namespace rb::test
