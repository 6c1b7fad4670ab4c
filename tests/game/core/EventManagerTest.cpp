/*
 * Checks the string-keyed event bus through its static calls, with and without a live EventManager
 * in the scene. Tests that bind handlers themselves use Ear, whose handlers append to a shared
 * list, so both the set of handlers that ran and their order can be compared. The scene-based test
 * drives TestTrigger with the space key and counts the log lines of TestListener instead. The
 * remaining tests cover which bus `instance()` finds once one is destroyed or inactive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"

#include "game/core/EventManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// Shared by all Ear objects and outlives a single test, so it has to be emptied between tests;
// RegisterTypes does that.
std::vector<std::string> calls;

/// A listener that records which of its two handlers ran.
class Ear : public Behaviour {
 public:
  void Heard() { calls.push_back(gameObject().name()); }
  void Other() { calls.push_back(gameObject().name() + ":other"); }
  // Builds a new handler on each call. Unsubscribing therefore passes a different value from the
  // one subscribed, and it can only work if the bus compares object and method.
  EventManager::Event::Handler HeardHandler() {
    return EventManager::Event::Bind(this, &Ear::Heard);
  }
  EventManager::Event::Handler OtherHandler() {
    return EventManager::Event::Bind(this, &Ear::Other);
  }
};

class EventManagerTest : public test::GameFixture {
 protected:
  // Clearing `calls` here relies on the fixture running this hook anew for each test. The base
  // call has to stay, since it registers what the fixture itself needs.
  void RegisterTypes(TypeRegistry& r) override {
    GameFixture::RegisterTypes(r);
    calls.clear();
  }
  Ear& AddEar(const std::string& name) { return CreateGameObject(name).AddComponent<Ear>(); }
  // Leaves the key released, with a frame run after each change, so the next call produces a fresh
  // press edge.
  void PressSpace() {
    engine_->input().QueueKey("space", true);
    Frames(1);
    engine_->input().QueueKey("space", false);
    Frames(1);
  }
  static constexpr const char* kMissing =
      "There needs to be one active EventManger script on a GameObject in your scene.";
};

TEST_F(EventManagerTest, WithoutABusSubscribingAndRaisingLogAndUnsubscribingIsQuiet) {
  Ear& ear = AddEar("E");
  EventManager::StartListening("Test", ear.HeardHandler());
  EventManager::TriggerEvent("Test");
  // One message comes from StartListening and one from TriggerEvent. StopListening must leave the
  // count at 2, because objects being torn down may unsubscribe after the bus has gone.
  EXPECT_EQ(log_.Count(kMissing), 2);
  EventManager::StopListening("Test", ear.HeardHandler());
  EXPECT_EQ(log_.Count(kMissing), 2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, HandlersAreKnownByObjectAndMethod) {
  CreateGameObject("Bus").AddComponent<EventManager>();
  Ear& a = AddEar("A");
  Ear& b = AddEar("B");
  EventManager::StartListening("Test", a.HeardHandler());
  EventManager::StartListening("Test", b.HeardHandler());
  EventManager::StartListening("Test", a.OtherHandler());
  EventManager::StopListening("Test", a.HeardHandler());
  EventManager::StopListening("Never used", b.HeardHandler());
  EventManager::TriggerEvent("Nobody listens");
  EventManager::TriggerEvent("Test");
  // The subscriptions were A, B, A:other in that order. Removing A's Heard leaves its Other in
  // place, so B runs first and A:other second. Stopping or raising a name without subscribers has
  // no effect and logs nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A:other"}));
  EXPECT_FALSE(log_.Contains(kMissing));
}

TEST_F(EventManagerTest, ListenersFollowActivationAndEachPressRunsThemOnce) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Bus", "components": [{"type": "EventManager"}, {"type": "TestTrigger"}]},
    {"id": 2, "name": "L1", "components": [{"type": "TestListener"}]},
    {"id": 3, "name": "L2", "components": [{"type": "TestListener"}]}
  ]})"));
  engine_->input().QueueKey("space", true);
  Frames(5);  // held down: one edge
  // Two listeners with one line each; the four further frames with the key held add nothing.
  EXPECT_EQ(log_.Count("SomeFunction has been called"), 2);
  engine_->input().QueueKey("space", false);
  Frames(1);

  Find("L1")->SetActive(false);
  PressSpace();
  // Only L2 is still subscribed, so this press adds one line: 2 + 1 = 3. With L1 back, the next
  // press adds two, giving 5. A listener that subscribed twice would push the total past that.
  EXPECT_EQ(log_.Count("SomeFunction has been called"), 3);
  Find("L1")->SetActive(true);
  PressSpace();
  EXPECT_EQ(log_.Count("SomeFunction has been called"), 5) << "re-activation subscribes again";
}

TEST_F(EventManagerTest, DestroyedBusTakesItsSubscriptionsAndIsSearchedForAgain) {
  Ref<GameObject> bus(&CreateGameObject("Bus"));
  bus->AddComponent<EventManager>();
  Ear& ear = AddEar("E");
  EventManager::StartListening("Test", ear.HeardHandler());
  DestroyImmediate(*bus);
  EventManager::StopListening("Test", ear.HeardHandler());  // the bus is gone: quiet
  EXPECT_FALSE(log_.Contains(kMissing));

  // Were the destroyed bus still remembered, Bus2 would not be found. Ear's subscription belonged
  // to the old bus and is not carried over, so raising the same name reaches nobody.
  CreateGameObject("Bus2").AddComponent<EventManager>();
  EventManager::TriggerEvent("Test");
  EXPECT_TRUE(calls.empty()) << "the new bus starts with no events";
  EXPECT_EQ(EventManager::instance()->gameObject().name(), "Bus2");
}

TEST_F(EventManagerTest, InactiveBusIsNotUsed) {
  CreateGameObject("Bus").AddComponent<EventManager>();
  // The bus is switched off before anything has asked for `instance()`, so the lookup itself has
  // to pass over inactive objects.
  Find("Bus")->SetActive(false);
  EXPECT_EQ(EventManager::instance(), nullptr);
  EXPECT_TRUE(log_.Contains(kMissing));
}

}  // namespace
}  // namespace rb
