/*
 * Starts a staged batch of objects while one behaviour's Awake destroys or adds objects and
 * components, then compares the order of the hooks that ran. Each table row names the acting
 * behaviour and what it does; the test attaches that action to the matching Noter before
 * StartLifecycle runs the batch. The Noters write to one shared log, which is compared with the
 * row's expected list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Shared by the Noters of every row, so the test clears it before it builds its batch.
std::vector<std::string> hooks;

/// Notes its hooks as "label:Hook"; its Awake then runs `onAwake`, if set.
class Noter : public Behaviour {
 public:
  explicit Noter(std::string label) : label(std::move(label)) {}

  std::string label;
  std::function<void(Noter&)> onAwake;

  void Awake() override {
    // The entry is written before the callback, which may destroy this very Noter; Awake does
    // nothing more after the callback returns.
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  // OnDisable is not logged, so an enabled object that is destroyed shows just its OnDestroy. One
  // whose Awake had not run yet shows nothing: when a's Awake destroys "b", no entry for b1, b2 or
  // c appears.
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { hooks.push_back(label + ":" + hook); }
};

/// Frees or adds objects and components from an Awake while a staged batch starts.
struct FreeingHook {
  const char* name;
  const char* who;  // the label of the behaviour whose Awake acts
  // Gets the world and the Noter whose Awake is running, so a row can act on the caller itself or
  // look up others by path.
  std::function<void(World&, Noter&)> act;
  std::vector<std::string> expected;
};

class HooksThatFreeDuringActivation : public test::EngineFixture,
                                      public testing::WithParamInterface<FreeingHook> {};

// A staged batch: root "a" (behaviour a), root "b" (behaviours b1 and b2) with child "c"
// (behaviour c), root "d" (behaviour d). What an Awake destroys at once gets no hook after that,
// what it adds runs its hooks as it attaches, and everything else keeps its order.
TEST_P(HooksThatFreeDuringActivation, SkipWhatIsGoneAndKeepTheOrderOfTheRest) {
  const FreeingHook& c = GetParam();
  hooks.clear();
  World& world = engine_->world();
  std::vector<GameObject*> staged;
  std::vector<Noter*> noters;
  // Adds one object with its Noters to the batch. Their hooks wait for StartLifecycle, so the
  // hierarchy is complete before the first Awake acts on it.
  auto stage = [&](const char* name, std::vector<const char*> labels, GameObject* parent) {
    GameObject& go = world.CreateStaged(name, world.currentScene());
    if (parent) go.transform().SetParent(&parent->transform(), false);
    for (const char* label : labels) {
      Noter& n = go.AddComponent<Noter>(label);
      // The references held by the callback stay valid because it runs inside StartLifecycle,
      // while this test body is still active. Noters that a row adds later don't pass through here
      // and so have no callback.
      if (n.label == c.who) n.onAwake = [&world, &c](Noter& self) { c.act(world, self); };
    }
    staged.push_back(&go);
    return &go;
  };
  stage("a", {"a"}, nullptr);
  GameObject* b = stage("b", {"b1", "b2"}, nullptr);
  stage("c", {"c"}, b);
  stage("d", {"d"}, nullptr);
  // The batch is listed as a, b, c, d, which is the order the hooks must follow for whatever
  // survives.
  world.StartLifecycle(staged);
  EXPECT_EQ(hooks, c.expected);
}

// Picks b2 on object "b": a component the object starts with holds index 0, b1 holds 1 and b2
// holds 2. The cast is unchecked, so the object must still have both its Noters.
Noter& Second(GameObject& go) { return static_cast<Noter&>(*go.components()[2]); }

// The last argument turns each row's name into a test name, so names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, HooksThatFreeDuringActivation,
    testing::Values(
        FreeingHook{"NothingFreed",
                    "a",
                    [](World&, Noter&) {},
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "b2:Awake", "b2:OnEnable",
                     "c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable"}},
        FreeingHook{"ALaterObjectWithItsChild",
                    "a",
                    [](World& w, Noter&) { w.DestroyImmediate(*w.FindByPath("b")); },
                    {"a:Awake", "a:OnEnable", "d:Awake", "d:OnEnable"}},
        FreeingHook{"ALaterChildThenANewObjectIsMade",
                    "a",
                    [](World& w, Noter&) {
                      w.DestroyImmediate(*w.FindByPath("b/c"));
                      // "e" is made live, not staged, so its Awake and OnEnable run inside a's
                      // Awake and land before a:OnEnable.
                      w.CreateGameObject("e").AddComponent<Noter>("e");
                    },
                    {"a:Awake", "e:Awake", "e:OnEnable", "a:OnEnable", "b1:Awake", "b1:OnEnable",
                     "b2:Awake", "b2:OnEnable", "d:Awake", "d:OnEnable"}},
        FreeingHook{"ALaterBehaviour",
                    "a",
                    [](World& w, Noter&) { w.DestroyImmediate(Second(*w.FindByPath("b"))); },
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "c:Awake", "c:OnEnable",
                     "d:Awake", "d:OnEnable"}},
        FreeingHook{"ItsOwnObject",
                    "b1",
                    [](World& w, Noter& self) { w.DestroyImmediate(self.gameObject()); },
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnDestroy", "d:Awake", "d:OnEnable"}},
        FreeingHook{"ItselfThenABehaviourIsAddedInItsPlace",
                    "b1",
                    [](World& w, Noter& self) {
                      // The object is fetched before the behaviour is destroyed, because `self`
                      // must not be used afterwards. The new b3 runs its hooks at once, and b2
                      // must still get its own turn rather than be skipped or run twice.
                      GameObject& go = self.gameObject();
                      w.DestroyImmediate(self);
                      go.AddComponent<Noter>("b3");
                    },
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnDestroy", "b3:Awake", "b3:OnEnable",
                     "b2:Awake", "b2:OnEnable", "c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable"}},
        FreeingHook{"ItsSiblingBehaviour",
                    "b1",
                    [](World& w, Noter& self) { w.DestroyImmediate(Second(self.gameObject())); },
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "c:Awake", "c:OnEnable",
                     "d:Awake", "d:OnEnable"}},
        FreeingHook{"AnEarlierObject",
                    "c",
                    [](World& w, Noter&) { w.DestroyImmediate(*w.FindByPath("a")); },
                    {"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "b2:Awake", "b2:OnEnable",
                     "c:Awake", "a:OnDestroy", "c:OnEnable", "d:Awake", "d:OnEnable"}}),
    [](const testing::TestParamInfo<FreeingHook>& info) { return info.param.name; });

}  // namespace
}  // namespace rb
