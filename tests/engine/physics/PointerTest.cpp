#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;

class PointerLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void OnMouseDown() override { log->push_back(gameObject().name() + ":Down"); }
  void OnMouseDrag() override { log->push_back(gameObject().name() + ":Drag"); }
  void OnMouseUp() override { log->push_back(gameObject().name() + ":Up"); }
};

/// A main camera at the origin looking along +Z at a box 10 m ahead (the screen centre), with a
/// trigger volume in front of the box and a second box off to the right.
class PointerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    GameObject& camera = Object("Camera", Vector3(0));
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    for (GameObject* go : {&Box("Target", Vector3(0, 0, 10), Vector3(2)),
                           &Box("Other", Vector3(8, 0, 10), Vector3(2))}) {
      go->AddComponent<PointerLog>().log = &events;
    }
    Box("Mist", Vector3(0, 0, 5), Vector3(3)).GetComponent<Collider>()->SetTrigger(true);
  }
  void Pointer(const Vector2& at, int button = -1) {
    engine_->input().SetPointer(at);
    if (button >= 0) engine_->input().QueuePointerButton(0, button == 1);
    Frames(1);
  }
  std::vector<std::string> events;
};

TEST_F(PointerTest, ScreenCentreRayGoesAlongTheCameraForward) {
  const Ray ray = Camera::main()->ScreenPointToRay(Vector2(640, 360));
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(ray.origin.z, 0.3f, 1e-5f);
  const Ray right = Camera::main()->ScreenPointToRay(Vector2(1280, 720));
  EXPECT_GT(right.direction.x, 0);
  EXPECT_GT(right.direction.y, 0);
}

TEST_F(PointerTest, DownDragUpReachTheObjectUnderThePointerThroughTriggers) {
  const Vector2 centre(640, 360);
  Pointer(centre, 1);
  Pointer(centre);
  Pointer(Vector2(10, 10));  // dragged off the box: still its drag
  Pointer(Vector2(10, 10), 0);
  EXPECT_THAT(events, ElementsAre("Target:Down", "Target:Drag", "Target:Drag", "Target:Up"));
}

TEST_F(PointerTest, PressOverNothingCallsNobody) {
  Pointer(Vector2(640, 700), 1);
  Pointer(Vector2(640, 360), 0);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace rb::test
