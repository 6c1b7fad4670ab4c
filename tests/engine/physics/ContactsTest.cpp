/*
 * Checks which enter, stay and exit messages colliders send, in what order, and that they arrive
 * after the physics step. Objects passed to Record add their messages to the shared `contacts`
 * list, which the tests compare as text. Later tests destroy or disable objects during or between
 * deliveries, so they hold them through Ref and clear both list and scene for each case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/Collider.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;

class ContactsTest : public PhysicsFixture {
 protected:
  /// A trigger volume of 2 m at the origin and a ball that flies through it along +X.
  GameObject& TriggerVolume() {
    GameObject& zone = Box("Zone", Vector3(0, 0, 0), Vector3(2));
    zone.GetComponent<Collider>()->SetTrigger(true);
    return zone;
  }
  GameObject& Flyer(float speed) {
    // The ball overlaps the zone while its centre is within 1.25 m of the origin, which is 2.5 m
    // of flight. With gravity off it keeps its speed and line.
    GameObject& ball = Ball("Ball", Vector3(-3, 0, 0), 0.25f, 1.0f);
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(speed, 0, 0));
    return ball;
  }
};

TEST_F(ContactsTest, TriggerReportsEnterStayExitOnceEachInOrderAfterTheStep) {
  GameObject& zone = TriggerVolume();
  GameObject& ball = Flyer(10.0f);  // 0.2 m per step: inside for about 12 steps
  Record(zone);
  Record(ball);
  // Sixty steps of 0.2 m carry the ball from x = -3 to about 9, well clear of the zone.
  Steps(60);
  // Two enters, at least one pair of stays and two exits. It must be an ASSERT, since the indexing
  // below would run outside a shorter list.
  ASSERT_GE(contacts.size(), 6u);
  EXPECT_EQ(contacts[0], "Zone:TriggerEnter:Ball");
  EXPECT_EQ(contacts[1], "Ball:TriggerEnter:Zone");
  EXPECT_EQ(contacts[contacts.size() - 2], "Zone:TriggerExit:Ball");
  EXPECT_EQ(contacts.back(), "Ball:TriggerExit:Zone");
  // Adding 2 to `i` avoids subtracting from an unsigned size. The zone comes first in each pair,
  // so even indices are its stays.
  for (size_t i = 2; i + 2 < contacts.size(); ++i) {
    EXPECT_EQ(contacts[i], i % 2 == 0 ? "Zone:TriggerStay:Ball" : "Ball:TriggerStay:Zone");
  }
}

TEST_F(ContactsTest, ContactsAreDeliveredAfterTheStepNotInsideIt) {
  GameObject& zone = TriggerVolume();
  // The ball starts inside the zone, so the overlap exists before any step, yet only the step may
  // report it.
  GameObject& ball = Ball("Ball", Vector3(0, 0, 0), 0.25f, 1.0f);
  ball.GetComponent<RigidBody>()->SetUseGravity(false);
  Record(zone);
  EXPECT_TRUE(contacts.empty()) << "nothing before a step";
  Steps(1);
  EXPECT_THAT(contacts, ElementsAre("Zone:TriggerEnter:Ball"));
}

TEST_F(ContactsTest, SolidBodiesReportCollisionEnterAndExitWithTheContact) {
  Ground();
  GameObject& box = Box("Box", Vector3(0, 2, 0), Vector3(1), 1.0f);
  // Keeps the first contact only and counts the others, so a second landing would show up as a
  // wrong count.
  struct Probe : Behaviour {
    Collision first;
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
      if (enters++ == 0) first = c;
    }
  };
  Probe& probe = box.AddComponent<Probe>();
  // The box's underside starts 1.5 m up. Under normal gravity it lands after about 0.55 s at some
  // 5.4 m/s, well within these steps.
  Steps(60);
  ASSERT_EQ(probe.enters, 1);
  EXPECT_EQ(probe.first.gameObject->name(), "Ground");
  EXPECT_FALSE(probe.first.rigidbody) << "the ground is static";
  EXPECT_NEAR(probe.first.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
  EXPECT_NEAR(probe.first.point.y, 0.0f, 0.15f) << "within one step's fall of the surface";
  EXPECT_GT(probe.first.relativeSpeed, 4.0f) << "it fell 1.5 m";
  // Recording starts only now, so the landing is not in the list and the exit must be the sole
  // entry.
  Record(box);
  box.GetComponent<RigidBody>()->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
  Steps(5);
  EXPECT_THAT(contacts, ElementsAre("Box:CollisionExit:Ground"));
}

/// Destroys objects from inside a contact handler.
class Destroyer : public Behaviour {
 public:
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override { onEnter(other); }
};

TEST_F(ContactsTest, HandlerMayDestroyTheOtherObjectItselfOrBoth) {
  struct Case {
    const char* name;
    bool immediate;
    bool other;
    bool self;
  };
  // Every mix of deferred or immediate destruction with the other object, the handler's own object
  // or both.
  const Case cases[] = {{"other", false, true, false},   {"self", false, false, true},
                        {"both", false, true, true},     {"other now", true, true, false},
                        {"self now", true, false, true}, {"both now", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    contacts.clear();
    GameObject& zone = TriggerVolume();
    GameObject& ball = Ball("Ball", Vector3(0, 0, 0), 0.25f, 1.0f);
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    Record(ball);
    auto& destroyer = zone.AddComponent<Destroyer>();
    // These become empty once their objects are destroyed, whereas the plain references would
    // dangle.
    Ref<GameObject> zoneRef = &zone, ballRef = &ball;
    destroyer.onEnter = [&, c](Collider& other) {
      World& w = world();
      // Both objects are looked up before either is destroyed, because `destroyer` and `other` may
      // be gone afterwards.
      GameObject& self = destroyer.gameObject();
      GameObject& victim = other.gameObject();
      if (c.immediate) {
        if (c.other) w.DestroyImmediate(victim);
        if (c.self) w.DestroyImmediate(self);
      } else {
        if (c.other) w.Destroy(victim);
        if (c.self) w.Destroy(self);
      }
    };
    Steps(3);
    EXPECT_EQ(!zoneRef, c.self);
    EXPECT_EQ(!ballRef, c.other);
    // The ball hears of the zone after the zone's handler ran: an exit only after an enter.
    const auto count = [&](const std::string& line) {
      return std::count(contacts.begin(), contacts.end(), line);
    };
    EXPECT_LE(count("Ball:TriggerEnter:Zone"), 1);
    EXPECT_LE(count("Ball:TriggerExit:Zone"), count("Ball:TriggerEnter:Zone"));
    if (!c.other && c.self) {
      // With the deferred Destroy the zone still exists when the ball gets its enter, so an exit
      // must follow. Destroyed at once, it is gone before the ball hears of it, and neither
      // message comes.
      EXPECT_EQ(count("Ball:TriggerExit:Zone"), c.immediate ? 0 : 1);
    }
    // Removes whatever survived, so the next case starts without leftover colliders at the origin.
    if (GameObject* z = zoneRef.get()) world().DestroyImmediate(*z);
    if (GameObject* b = ballRef.get()) world().DestroyImmediate(*b);
  }
}

TEST_F(ContactsTest, ColliderLeavingWhileOverlappingGivesTheSurvivorOneExit) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, World&)> leave;
  };
  const Case cases[] = {
      {"disabled", [](GameObject& go, World&) { go.GetComponent<Collider>()->SetEnabled(false); }},
      {"deactivated", [](GameObject& go, World&) { go.SetActive(false); }},
      {"destroyed", [](GameObject& go, World& w) { w.Destroy(go); }},
      {"destroyed at once", [](GameObject& go, World& w) { w.DestroyImmediate(go); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    contacts.clear();
    GameObject& zone = TriggerVolume();
    GameObject& ball = Ball("Ball", Vector3(0, 0, 0), 0.25f, 1.0f);
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    // Only the survivor is recorded, as the ball may no longer exist when the exit is due.
    Record(zone);
    Steps(3);
    Ref<GameObject> ballRef = &ball;
    // The ball leaves between steps while still overlapping, so the exit comes from its removal
    // and not from movement.
    c.leave(ball, world());
    Steps(3);
    // The enter and stays from the first three steps are left out, so the match below checks the
    // number of exits alone.
    std::vector<std::string> exits;
    for (const std::string& line : contacts)
      if (line.find("Exit") != std::string::npos) exits.push_back(line);
    EXPECT_THAT(exits, ElementsAre("Zone:TriggerExit:Ball"));
    EXPECT_EQ(contacts.back(), "Zone:TriggerExit:Ball") << "no stay after the exit";
    world().DestroyImmediate(zone);
    // A disabled or deactivated ball still exists and has to be removed by hand.
    if (GameObject* b = ballRef.get()) world().DestroyImmediate(*b);
  }
}

}  // namespace
}  // namespace rb::test
