#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

std::vector<std::string> hierarchyHooks;

/// Notes its activation and teardown hooks as "object:Hook".
class Tracker : public Behaviour {
 public:
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { hierarchyHooks.push_back(gameObject().name() + ":" + hook); }
};

class DeepHierarchyTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    hierarchyHooks.clear();
  }

  /// A chain of `depth` objects, each one unit above its parent, with a Tracker at both ends;
  /// built live, or staged and then started as a scene is.
  std::vector<GameObject*> BuildChain(int depth, bool staged) {
    World& world = engine_->world();
    std::vector<GameObject*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
      const std::string name = fmt::format("n{}", i);
      GameObject& go = staged ? world.CreateStaged(name, world.currentScene())
                              : world.CreateGameObject(name, parent);
      if (staged && parent) go.transform().SetParent(parent, false);
      go.transform().SetLocalPosition({0, 1, 0});
      chain.push_back(&go);
      parent = &go.transform();
    }
    chain.front()->AddComponent<Tracker>();
    chain.back()->AddComponent<Tracker>();
    if (staged) world.StartLifecycle(chain);
    return chain;
  }
};

// Far deeper than the call stack would allow a recursive walk: activation, deactivation,
// component queries, placement, scene moves and destruction all go through the whole chain.
TEST_F(DeepHierarchyTest, AHundredThousandDeepChainLivesAndDiesLikeAShortOne) {
  constexpr int kDepth = 100'000;
  const std::string leaf = fmt::format("n{}", kDepth - 1);
  for (bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "staged" : "live");
    hierarchyHooks.clear();
    const size_t before = engine_->world().objectCount();
    std::vector<GameObject*> chain = BuildChain(kDepth, staged);
    GameObject& top = *chain.front();
    GameObject& bottom = *chain.back();
    Frames(1);
    EXPECT_EQ(hierarchyHooks, (std::vector<std::string>{"n0:OnEnable", leaf + ":OnEnable"}));
    EXPECT_TRUE(bottom.activeInHierarchy());
    EXPECT_EQ(bottom.transform().position(), Vector3(0, kDepth, 0));

    hierarchyHooks.clear();
    top.SetActive(false);
    EXPECT_FALSE(bottom.activeInHierarchy());
    EXPECT_TRUE(top.GetComponentsInChildren<Tracker>().empty());
    EXPECT_EQ(top.GetComponentsInChildren<Tracker>(true).size(), 2u);
    top.SetActive(true);
    EXPECT_TRUE(bottom.activeInHierarchy());
    EXPECT_EQ(top.GetComponentsInChildren<Tracker>().size(), 2u);
    EXPECT_EQ(hierarchyHooks, (std::vector<std::string>{"n0:OnDisable", leaf + ":OnDisable",
                                                        "n0:OnEnable", leaf + ":OnEnable"}));

    // Moving the top moves the end, read after the whole chain was worked out once.
    top.transform().SetLocalPosition({5, 1, 0});
    EXPECT_EQ(bottom.transform().position(), Vector3(5, kDepth, 0));

    engine_->world().DontDestroyOnLoad(bottom);
    EXPECT_EQ(chain[kDepth / 2]->scene(), World::kPersistentScene);

    hierarchyHooks.clear();
    engine_->world().Destroy(top);
    Frames(1);
    EXPECT_EQ(hierarchyHooks, (std::vector<std::string>{"n0:OnDisable", "n0:OnDestroy",
                                                        leaf + ":OnDisable", leaf + ":OnDestroy"}));
    EXPECT_EQ(engine_->world().objectCount(), before);
  }
}

// The walks visit a hierarchy depth first, parents before children, children in order.
TEST_F(DeepHierarchyTest, HooksRunParentsFirstInChildOrder) {
  World& world = engine_->world();
  GameObject& a = world.CreateGameObject("A");
  GameObject& b = world.CreateGameObject("B", &a.transform());
  GameObject& c = world.CreateGameObject("C", &a.transform());
  world.CreateGameObject("D", &b.transform());
  world.CreateGameObject("E", &c.transform());
  for (const char* path : {"A", "A/B", "A/B/D", "A/C", "A/C/E"})
    Find(path)->AddComponent<Tracker>();
  Frames(1);
  hierarchyHooks.clear();
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(hierarchyHooks,
            (std::vector<std::string>{"A:OnDisable", "B:OnDisable", "D:OnDisable", "C:OnDisable",
                                      "E:OnDisable", "A:OnEnable", "B:OnEnable", "D:OnEnable",
                                      "C:OnEnable", "E:OnEnable"}));
  std::vector<std::string> names;
  for (Tracker* t : a.GetComponentsInChildren<Tracker>()) names.push_back(t->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D", "C", "E"}));

  // B's wrecker destroys C while the walk is at B: C's hooks run then, and not again.
  struct Wrecker : Behaviour {
    void OnDisable() override { gameObject().world().DestroyImmediate(*target); }
    GameObject* target = nullptr;
  };
  b.AddComponent<Wrecker>().target = &c;
  hierarchyHooks.clear();
  world.DestroyImmediate(a);
  EXPECT_EQ(hierarchyHooks,
            (std::vector<std::string>{"A:OnDisable", "A:OnDestroy", "B:OnDisable", "B:OnDestroy",
                                      "C:OnDisable", "C:OnDestroy", "E:OnDisable", "E:OnDestroy",
                                      "D:OnDisable", "D:OnDestroy"}));
}

}  // namespace
}  // namespace rb
