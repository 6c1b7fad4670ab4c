/*
 * Checks the 2D physics world through whole scenes loaded from text: trigger contacts of animated,
 * moved and switched-off objects, handlers that destroy objects while contacts are being
 * delivered, and a falling body. RegisterTypes makes the two test behaviours known by name, so
 * that scene text can attach them. ContactLog keeps a signed list on its own object, which the
 * tests read back by path. The order of the components in the text matters, because it decides
 * whether a Crusher acts before or after a log on the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// Writes down the trigger contacts of its object as "+Other" and "-Other".
class ContactLog : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    contacts.push_back("+" + other.gameObject().name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    contacts.push_back("-" + other.gameObject().name());
  }
  // Belongs to the component, so the list is lost when its object is destroyed; a test can read
  // only the logs of objects that survive.
  std::vector<std::string> contacts;
};

/// Destroys at once whatever enters its object's trigger.
class Crusher : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    // The collider goes away inside the call, so nothing may use other after this line.
    gameObject().world().DestroyImmediate(other.gameObject());
  }
};

class Physics2DWorldTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    r.Register<ContactLog>("ContactLog");
    r.Register<Crusher>("Crusher");
  }
  std::vector<std::string>& Contacts(const std::string& path) {
    // The path must name an existing object with a ContactLog, since neither lookup is checked.
    // The reference is good only while that object lives.
    return Find(path)->GetComponent<ContactLog>()->contacts;
  }
  /// Entries only, in order.
  std::vector<std::string> Entries(const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& c : Contacts(path)) {
      // Both hooks put a sign first, so no entry is empty; substr(1) then leaves the bare name.
      if (c[0] == '+') out.push_back(c.substr(1));
    }
    return out;
  }
};

/// A canvas with five square buttons R_0..R_4 in a row, 120 reference pixels apart around the
/// centre, and an arrow sliding over them with a ping-pong clip from x -300 to 300 in 2 s.
std::string ArrowOverButtons() {
  std::string buttons;
  for (int i = 0; i < 5; ++i) {
    // Ids start at 10 to stay clear of the canvas (1) and the arrow (2). The x positions come out
    // as -240, -120, 0, 120 and 240.
    buttons += R"(, {"id": )" + std::to_string(10 + i) + R"(, "name": "R_)" + std::to_string(i) +
               R"(", "tag": "WinSquare", "parent": 1, "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
               std::to_string(-240 + 120 * i) + R"(, 0], "sizeDelta": [40, 40]},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [40, 40]}, {"type": "ContactLog"}]})";
  }
  return R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"id": 2, "name": "Arrow", "parent": 1, "position": [-300, 0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [20, 20]},
      {"type": "Rigidbody2D", "bodyType": "Kinematic"},
      {"type": "BoxCollider2D", "size": [20, 20]}, {"type": "ContactLog"},
      {"type": "Animation", "playAutomatically": true, "clips": [{"name": "slide",
        "wrapMode": "PingPong", "tracks": [{"property": "localPosition", "keys": [
          {"time": 0, "value": [-300, 0, 0]}, {"time": 2, "value": [300, 0, 0]}]}]}]}]})" +
         buttons + "]}";
}

TEST_F(Physics2DWorldTest, AnArrowMovedByAClipEntersEachButtonOncePerPass) {
  ASSERT_TRUE(LoadSceneText(ArrowOverButtons())) << engine_->failure();
  RunFor(4.0);  // there and back
  // The arrow is 20 wide and a button 40, so they overlap while their centres are less than 10 +
  // 20 = 30 apart. Going right, it enters R_0 at -270, leaves at -210 and enters R_1 at -150, so
  // contacts never run into each other. R_4 comes twice in a row because the arrow leaves it at
  // 270 and turns round at 300.
  const std::vector<std::string> expected = {"R_0", "R_1", "R_2", "R_3", "R_4",
                                             "R_4", "R_3", "R_2", "R_1", "R_0"};
  EXPECT_EQ(Entries("Canvas/Arrow"), expected);
  std::vector<std::string> contacts = Contacts("Canvas/Arrow");
  // Guards the two index reads below.
  ASSERT_GE(contacts.size(), 2u);
  EXPECT_EQ(contacts[0], "+R_0");
  EXPECT_EQ(contacts[1], "-R_0") << "each entry ends before the next button";
  for (int i = 0; i < 5; ++i) {
    const std::string button = "Canvas/R_" + std::to_string(i);
    // Each button sees the arrow twice, once on the way out and once on the way back, and each
    // visit has its own exit.
    EXPECT_EQ(Contacts(button), (std::vector<std::string>{"+Arrow", "-Arrow", "+Arrow", "-Arrow"}))
        << button;
  }
}

TEST_F(Physics2DWorldTest, AHandlerMayDestroyTheOtherObjectOrItsOwn) {
  // Arrow, A and B overlap from the start; the pairs are delivered Arrow-A, then Arrow-B.
  auto scene = [](const char* arrow, const char* a) {
    return std::string(R"({"objects": [
      {"id": 1, "name": "Arrow", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": 1})") +
           arrow + R"(]},
      {"id": 2, "name": "A", "components": [{"type": "BoxCollider2D", "isTrigger": true})" +
           a +
           R"(]},
      {"id": 3, "name": "B", "position": [0.5, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactLog"}]}]})";
  };
  // A crushes the arrow that enters it: B never hears of the arrow.
  ASSERT_TRUE(LoadSceneText(scene(R"(, {"type": "ContactLog"})", R"(, {"type": "Crusher"})")));
  Frames(3);
  EXPECT_EQ(Find("Arrow"), nullptr);
  ASSERT_NE(Find("A"), nullptr);
  // B overlaps the arrow too, but its pair comes second, when the arrow no longer exists; a
  // contact that is still waiting must be dropped with its object.
  EXPECT_TRUE(Contacts("B").empty());

  // The arrow crushes what it enters, before its own log hears of it.
  ASSERT_TRUE(LoadSceneText(
      scene(R"(, {"type": "Crusher"}, {"type": "ContactLog"})", R"(, {"type": "ContactLog"})")));
  Frames(3);
  EXPECT_EQ(Find("A"), nullptr);
  EXPECT_EQ(Find("B"), nullptr);
  // Crusher stands before ContactLog in the component list, so the other object is already gone
  // when the log's turn comes, and the log must be skipped.
  EXPECT_TRUE(Contacts("Arrow").empty());
}

TEST_F(Physics2DWorldTest, ADynamicBodyFallsLandsAndStopsWhenItsVelocityIsZeroed) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Crate", "position": [2, 10, 3], "components": [{"type": "Rigidbody2D"},
      {"type": "BoxCollider2D"}]},
    {"id": 2, "name": "Ground", "components": [{"type": "BoxCollider2D", "size": [20, 1]}]}]})"));
  Transform& crate = Find("Crate")->transform();
  Rigidbody2D& body = *Find("Crate")->GetComponent<Rigidbody2D>();
  RunFor(1.0);
  // Free fall for a second: about half of g below the start, falling at about g.
  EXPECT_NEAR(crate.position().y, 10 - 0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(body.velocity().y, -9.81f, 0.1f);
  EXPECT_FLOAT_EQ(crate.position().x, 2);
  EXPECT_FLOAT_EQ(crate.position().z, 3) << "the 2D world leaves z alone";

  // Both lines are needed to hold the crate: with gravity left on it would start to fall again,
  // and with its velocity kept it would drift on at about 9.8 m/s.
  body.gravityScale = 0;
  body.SetVelocity({0, 0});
  const float held = crate.position().y;
  RunFor(0.5);
  EXPECT_NEAR(crate.position().y, held, 1e-4f) << "no velocity and no gravity: it hangs there";

  body.gravityScale = 1;
  // From about 5.1 down to 1.0 a free fall takes about 0.9 s, so two seconds include the landing
  // and some time at rest.
  RunFor(2.0);
  // The ground is 1 high around y = 0, so its top is at 0.5, and the crate's centre rests 0.5
  // above that.
  EXPECT_NEAR(crate.position().y, 1.0f, 0.05f) << "resting on the ground";
  EXPECT_NEAR(body.velocity().y, 0, 0.05f);
}

TEST_F(Physics2DWorldTest, StaticAndKinematicBodiesFollowTheirTransform) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Probe", "components": [{"type": "Rigidbody2D", "isKinematic": true},
      {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactLog"}]},
    {"id": 2, "name": "Zone", "position": [5, 0, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ContactLog"}]}]})"));
  Frames(2);
  EXPECT_TRUE(Contacts("Probe").empty());
  // Zone has no Rigidbody2D and is moved only through its transform; the physics world must pick
  // up the new place for the contact to begin.
  Find("Zone")->transform().SetPosition({0, 0, 0});
  Frames(2);
  // Two frames of overlap give one entry, not one per frame.
  EXPECT_EQ(Contacts("Probe"), std::vector<std::string>{"+Zone"});
  Find("Probe")->transform().SetPosition({0, 4, 0});
  Frames(2);
  EXPECT_EQ(Contacts("Probe"), (std::vector<std::string>{"+Zone", "-Zone"}));
  // Probe goes back onto Zone and Zone's collider is switched off before the next frame runs, so
  // the world never sees the two overlap while both are enabled.
  Find("Probe")->transform().SetPosition({0, 0, 0});
  Find("Zone")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Contacts("Probe"), (std::vector<std::string>{"+Zone", "-Zone"}))
      << "a switched-off trigger reports nothing";
}

}  // namespace
}  // namespace rb
