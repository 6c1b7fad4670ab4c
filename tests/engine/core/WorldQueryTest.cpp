/*
 * Checks the world's type queries against a slow reference, and which classes receive the
 * per-frame hooks. Make records each object in creation order; Expected walks that record with
 * dynamic_cast, and ExpectQueriesAgree compares the result with the world's answers. The query
 * tests change the world step by step and compare after the steps, so answers are checked both
 * when first asked for and after later changes. Objects in those tests must come from Make, or the
 * reference would not know them. The hook test instead has its components append to the shared
 * hookCalls and compares the order of one frame.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"
#include "engine/core/World.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Component classes the engine has never heard of: nothing registers them.
class Base : public Behaviour {};
// Has to turn up in queries for Base, Behaviour and Component as well as its own, while Plain
// matches only itself and Component.
class Derived : public Base {};
class Plain : public Component {};

// Shared by all recording classes, so it holds the order of calls across objects; the test clears
// it before the frame it checks.
std::vector<std::string> hookCalls;

/// Records the per-frame hooks it overrides.
class UpdatesOnly : public Behaviour {
 public:
  void Update() override { hookCalls.push_back(label + ":Update"); }
  std::string label;
};
class EveryHook : public Behaviour {
 public:
  void FixedUpdate() override { hookCalls.push_back(label + ":FixedUpdate"); }
  void Update() override { hookCalls.push_back(label + ":Update"); }
  void LateUpdate() override { hookCalls.push_back(label + ":LateUpdate"); }
  std::string label;
};
/// Overrides nothing itself: every hook is its base's.
class InheritsEveryHook : public EveryHook {};
// Never adds to hookCalls; it gives the world a class for which there is no hook to call.
class NoHooks : public Behaviour {};

class WorldQueryTest : public test::EngineFixture {
 protected:
  World& world() { return engine_->world(); }

  // What the world's queries must answer, worked out the slow way: every object in creation
  // order, every component in order, checked with dynamic_cast.
  template <class C>
  std::vector<C*> Expected(bool includeInactive) const {
    std::vector<C*> out;
    // Destroyed objects stay in created_ as empty refs, so they are skipped here and not erased.
    for (const Ref<GameObject>& ref : created_) {
      GameObject* go = ref.get();
      // Asks about the whole parent chain: "child" drops out when its parent "c" is switched off,
      // though its own flag is untouched.
      if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
      for (const auto& c : go->components()) {
        auto* typed = dynamic_cast<C*>(c.get());
        // A component queued for removal is still in components() until the frame ends, but
        // queries must already leave it out. When nothing is queued the ref is null and excludes
        // nothing.
        if (typed && c.get() != pendingRemoval_.get()) out.push_back(typed);
      }
    }
    return out;
  }

  template <class C>
  void ExpectQueriesAgree(const std::string& step) {
    for (bool inactive : {false, true}) {
      EXPECT_EQ(world().FindObjectsOfType<C>(inactive), Expected<C>(inactive))
          << step << ", includeInactive " << inactive;
      const std::vector<C*> all = Expected<C>(inactive);
      // The single query must give the first entry of the full list, not just some match, and null
      // when there is none.
      EXPECT_EQ(world().FindObjectOfType<C>(inactive), all.empty() ? nullptr : all.front()) << step;
    }
    // GetComponent is checked on inactive objects too, since it answers whether or not its object
    // is active.
    for (const Ref<GameObject>& ref : created_) {
      if (GameObject* go = ref.get()) {
        C* first = nullptr;
        for (const auto& c : go->components()) {
          if (auto* typed = dynamic_cast<C*>(c.get()); typed && c.get() != pendingRemoval_.get()) {
            first = typed;
            break;
          }
        }
        EXPECT_EQ(go->GetComponent<C>(), first) << step << ", on " << go->name();
      }
    }
  }

  void ExpectAllQueriesAgree(const std::string& step) {
    ExpectQueriesAgree<Base>(step);
    ExpectQueriesAgree<Derived>(step);
    ExpectQueriesAgree<Plain>(step);
    ExpectQueriesAgree<Behaviour>(step);
    ExpectQueriesAgree<Component>(step);
    ExpectQueriesAgree<Transform>(step);
  }

  GameObject& Make(const std::string& name) {
    GameObject& go = CreateGameObject(name);
    // Recorded in the order of creation, which is the order the queries must follow.
    created_.emplace_back(&go);
    return go;
  }

  // Never shrinks, so created_[i] keeps meaning the i-th object made, even after others are
  // destroyed.
  std::vector<Ref<GameObject>> created_;
  Ref<Component> pendingRemoval_;  // queued for removal at the end of the frame
};

TEST_F(WorldQueryTest, TypeQueriesFollowCreationThenComponentOrderThroughEveryChange) {
  GameObject& a = Make("a");
  a.AddComponent<Base>();
  // Some lists are made now, the others only after the changes below.
  EXPECT_EQ(world().FindObjectsOfType<Base>().size(), 1u);
  // One object with nothing but a Base added already yields a Transform, so every object made adds
  // to this list.
  EXPECT_EQ(world().FindObjectsOfType<Transform>().size(), 1u);
  GameObject& b = Make("b");
  b.AddComponent<Plain>();
  b.AddComponent<Derived>();
  GameObject& c = Make("c");
  c.AddComponent<Derived>();
  GameObject& child = Make("child");
  // The child was made after its parent and has its own place in creation order; destroying "c"
  // later takes it along.
  child.transform().SetParent(&c.transform());
  child.AddComponent<Base>();

  // Each step builds on the state left by the one before, so their order matters. After the second
  // step a query for Base must give a's Base and Derived, b's Derived, c's Derived and the child's
  // Base: the new component comes last in time but is listed with its older object. Switching "c"
  // off then leaves only the first three, unless inactive ones are asked for.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"as built", [] {}},
      {"a component joins an older object", [&] { a.AddComponent<Derived>(); }},
      {"an object is switched off", [&] { c.SetActive(false); }},
      {"a component joins an inactive object", [&] { c.AddComponent<Plain>(); }},
      {"the object is switched on again", [&] { c.SetActive(true); }},
      {"a component is queued for removal",
       [&] {
         // Taken before Destroy, because GetComponent no longer returns a component once it is
         // queued.
         pendingRemoval_ = b.GetComponent<Derived>();
         world().Destroy(*b.GetComponent<Derived>());
       }},
      {"the frame ends",
       [&] {
         Frames(1);
         // The removal has been carried out, so the reference has nothing left to exclude.
         pendingRemoval_ = nullptr;
       }},
      {"a component is removed at once",
       [&] { world().DestroyImmediate(*a.GetComponent<Base>()); }},
      {"an object with a child is destroyed", [&] { world().DestroyImmediate(c); }},
  };
  for (const auto& [name, apply] : steps) {
    apply();
    ExpectAllQueriesAgree(name);
  }
}

TEST_F(WorldQueryTest, QueriesStayInOrderWhenMostObjectsGo) {
  for (int i = 0; i < 300; ++i) {
    GameObject& go = Make(fmt::format("o{}", i));
    // Gives a mix of classes: object 1 gets both, 2 only Derived, 3 only Base, and 0 and 6
    // neither.
    if (i % 2) go.AddComponent<Base>();
    if (i % 3) go.AddComponent<Derived>();
  }
  ExpectAllQueriesAgree("built");
  for (int i = 0; i < 300; ++i) {
    // Keeps every tenth object, 30 of the 300, so the survivors are spread over the whole order.
    if (i % 10 != 0) world().Destroy(*created_[i]);
  }
  Frames(1);  // the destruction empties most entries, and the lists are compacted
  ExpectAllQueriesAgree("after most were destroyed");
  Make("late").AddComponent<Derived>();
  // Object 0 survived and had neither class. Its new Base must be listed ahead of everything
  // newer, while "late" belongs at the end.
  created_[0]->AddComponent<Base>();
  ExpectAllQueriesAgree("after more were added");
}

TEST_F(WorldQueryTest, PerFrameHooksReachExactlyTheClassesThatHaveThem) {
  struct Case {
    const char* label;
    Behaviour& (*add)(GameObject&, const char* label);
  };
  const Case cases[] = {
      {"updates",
       [](GameObject& go, const char* l) -> Behaviour& {
         // The label is copied into the component's own string, so the caller may pass a pointer
         // into a temporary, as the second batch does.
         auto& b = go.AddComponent<UpdatesOnly>();
         b.label = l;
         return b;
       }},
      {"every",
       [](GameObject& go, const char* l) -> Behaviour& {
         auto& b = go.AddComponent<EveryHook>();
         b.label = l;
         return b;
       }},
      {"inherits",
       [](GameObject& go, const char* l) -> Behaviour& {
         auto& b = go.AddComponent<InheritsEveryHook>();
         b.label = l;
         return b;
       }},
      {"none",
       [](GameObject& go, const char*) -> Behaviour& { return go.AddComponent<NoHooks>(); }},
  };
  for (const Case& c : cases) c.add(CreateGameObject(c.label), c.label);
  RunFor(0.1);  // a few frames: the world learns which classes lack which hooks
  hookCalls.clear();
  // Objects made after that, of classes already learned, are called as their classes say.
  for (const Case& c : cases)
    c.add(CreateGameObject(c.label), (std::string(c.label) + "2").c_str());
  Frames(1);  // their Start
  // Drops what the frame with their Start recorded, so only the next frame is compared.
  hookCalls.clear();
  Frames(1);  // a frame as long as the fixed step: one FixedUpdate each
  // Hooks run in phases: every FixedUpdate, then every Update, then every LateUpdate, each in
  // creation order with the first batch ahead of the second. That makes 4 + 6 + 4 calls, because
  // UpdatesOnly appears in the middle phase alone. "inherits" is in all three, so an override
  // found in a base class counts.
  const std::vector<std::string> expected = {
      "every:FixedUpdate", "inherits:FixedUpdate", "every2:FixedUpdate", "inherits2:FixedUpdate",
      "updates:Update",    "every:Update",         "inherits:Update",    "updates2:Update",
      "every2:Update",     "inherits2:Update",     "every:LateUpdate",   "inherits:LateUpdate",
      "every2:LateUpdate", "inherits2:LateUpdate"};
  EXPECT_EQ(hookCalls, expected);
}

}  // namespace
}  // namespace rb
