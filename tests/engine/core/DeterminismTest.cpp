/*
 * Runs the same small scene with a fixed seed and scripted key presses, and reduces the final
 * transforms to one hash. Equal seeds must give equal hashes and a different seed another one. The
 * runs share one engine, so the second also shows that leftovers of the first, such as elapsed
 * time, don't affect the result.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// Wanders by random steps and spawns children now and then, so the run depends on every random
/// draw, the hook order and the sequence timing.
class Wanderer : public Behaviour {
 public:
  void Start() override { StartCoroutine(Hop()); }
  void Update() override {
    transform().Translate(Vector3(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)) *
                          Time::deltaTime());
    if (Input::GetKeyDown("space"))
      transform().Rotate(Vector3(0, static_cast<float>(Random::Range(0, 360)), 0));
  }
  Sequence Hop() {
    while (true) {
      co_await seconds(Random::Range(0.05f, 0.2f));
      GameObject& child = CreateGameObject("spark");
      child.transform().SetParent(&transform(), false);
      child.transform().SetLocalPosition(Random::insideUnitSphere());
      // Drops the child at the front once there are more than five, which mixes destruction into
      // the run and keeps the hierarchy small.
      if (transform().childCount() > 5) Destroy(transform().GetChild(0)->gameObject());
    }
  }
};

class DeterminismTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    r.Register<Wanderer>("Wanderer");
  }

  size_t RunAndHash(std::uint32_t seed) {
    // Seeding comes before the load, so draws made while the scene starts are repeatable too.
    engine_->random().Seed(seed);
    std::string objects;
    for (int i = 1; i <= 8; ++i) {
      if (i > 1) objects += ',';
      objects += fmt::format(
          R"({{"id": {0}, "name": "w{0}", "components": [{{"type": "Wanderer"}}]}})", i);
    }
    EXPECT_TRUE(LoadSceneText("{\"objects\": [" + objects + "]}", "wander" + std::to_string(seed)));
    for (int frame = 0; frame < 300; ++frame) {
      // Presses space at frames 0, 50, 100 and so on up to 250 and releases it one frame later, so
      // each press is a new key-down edge and causes one random turn.
      if (frame % 50 == 0) engine_->input().QueueKey("space", true);
      if (frame % 50 == 1) engine_->input().QueueKey("space", false);
      Frames(1);
    }
    size_t hash = 0;
    // Multiplying before mixing in the next value makes the hash depend on order, so a changed
    // order of roots or children shows up as well as a changed position.
    auto mix = [&hash](float v) { hash = hash * 1000003u ^ std::hash<float>()(v); };
    for (GameObject* root : engine_->world().Roots()) {
      std::function<void(Transform&)> walk = [&](Transform& t) {
        Vector3 p = t.position();
        mix(p.x), mix(p.y), mix(p.z), mix(t.rotation().w);
        for (Transform* c : t.children()) walk(*c);
      };
      walk(root->transform());
    }
    return hash;
  }
};

TEST_F(DeterminismTest, SameSeedAndInputGiveTheSameRun) {
  size_t first = RunAndHash(42);
  size_t again = RunAndHash(42);
  // The control run: without it, a hash that ignored the transforms would pass too.
  size_t other = RunAndHash(43);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

}  // namespace
}  // namespace rb
