/*
 * Checks how a particle system emits, moves, fades and retires particles, mostly by calling
 * Simulate directly with chosen time steps. Rates and steps are picked so that their product gives
 * a known particle count, which is then compared with the live list from particles(). The same
 * seeded generator is handed to each Simulate call within a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "engine/render/ParticleSystem.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  ParticleSystem& MakeSystem() {
    GameObject& go = engine_->world().CreateGameObject("Sparks");
    // Off the origin on each axis, so a particle born at the world origin would be noticed.
    go.transform().SetPosition({1, 2, 3});
    return go.AddComponent<ParticleSystem>();
  }
  void Step(ParticleSystem& system, float dt, int steps) {
    for (int i = 0; i < steps; ++i) system.Simulate(dt, random_);
  }
  RandomGenerator random_{7};
};

TEST_F(ParticleSystemTest, EmitsAtItsRate) {
  struct Case {
    float rate, dt;
    int steps, expected;
  };
  // The expected count is rate × dt × steps. In the third case a step earns only 3 × 0.1 = 0.3 of
  // a particle, so the fraction has to carry over between steps; in the last, one step owes all
  // 50.
  const Case cases[] = {
      {8, 0.125f, 8, 8}, {50, 0.02f, 50, 50}, {3, 0.1f, 10, 3}, {100, 0.5f, 1, 50}};
  for (const Case& c : cases) {
    ParticleSystem& system = MakeSystem();
    system.emissionRate = c.rate;
    system.lifetime = 100;
    Step(system, c.dt, c.steps);
    EXPECT_EQ(static_cast<int>(system.particles().size()), c.expected) << "rate " << c.rate;
  }
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheEmitterAndRetireAtTheEndOfTheirLife) {
  ParticleSystem& system = MakeSystem();
  system.emissionRate = 8;
  system.lifetime = 0.5f;
  system.startSpeed = 0;
  system.Simulate(0.125f, random_);
  ASSERT_EQ(system.particles().size(), 1u);
  EXPECT_EQ(system.particles()[0].position, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(system.ColorOf(system.particles()[0]).a, 1.0f);
  Step(system, 0.125f, 15);
  // Ages 0, 0.125, 0.25 and 0.375 are alive; the one reaching 0.5 is gone.
  EXPECT_EQ(system.particles().size(), 4u);
  // The oldest particle stays first in the list. At age 0.375 of 0.5 its alpha is 1 - 0.75 = 0.25.
  EXPECT_FLOAT_EQ(system.ColorOf(system.particles()[0]).a, 0.25f);
}

TEST_F(ParticleSystemTest, MovesAlongItsUpAxisAndFallsWithGravity) {
  ParticleSystem& system = MakeSystem();
  system.spread = 0;
  system.startSpeed = 4;
  system.emissionRate = 1;
  system.lifetime = 10;
  system.Simulate(1.0f, random_);  // emits one at the emitter
  EXPECT_FLOAT_EQ(system.particles()[0].velocity.y, 4.0f);
  system.gravity = 10;
  system.Simulate(0.5f, random_);
  // Velocity has to change before position: 4 - 10 × 0.5 = -1, then 2 + (-1 × 0.5) = 1.5. Moving
  // first would give 4.
  EXPECT_FLOAT_EQ(system.particles()[0].velocity.y, -1.0f);
  EXPECT_FLOAT_EQ(system.particles()[0].position.y, 1.5f);
  EXPECT_FLOAT_EQ(system.particles()[0].position.x, 1.0f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLiveOut) {
  ParticleSystem& system = MakeSystem();
  EXPECT_TRUE(system.isPlaying());  // playOnAwake
  system.emissionRate = 10;
  system.lifetime = 1;
  Step(system, 0.1f, 5);
  system.Stop();
  EXPECT_FALSE(system.isPlaying());
  system.Simulate(0.1f, random_);
  EXPECT_EQ(system.particles().size(), 5u);
  // Even the youngest particle is then 11 steps old, 1.1 s against a lifetime of 1.
  Step(system, 0.1f, 10);
  EXPECT_TRUE(system.particles().empty());
  system.Play();
  Step(system, 0.1f, 2);
  EXPECT_EQ(system.particles().size(), 2u);
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesAndKeepsPlaying) {
  ParticleSystem& system = MakeSystem();
  system.emissionRate = 10;
  Step(system, 0.1f, 5);
  system.Clear();
  EXPECT_TRUE(system.particles().empty());
  EXPECT_TRUE(system.isPlaying());
  system.Simulate(0.1f, random_);
  EXPECT_EQ(system.particles().size(), 1u);
}

TEST_F(ParticleSystemTest, EmissionPausesAtTheParticleLimit) {
  ParticleSystem& system = MakeSystem();
  system.emissionRate = 1000;
  system.lifetime = 10;
  system.maxParticles = 25;
  // Each step owes 1000 × 0.1 = 100 particles, so the limit is hit in the first one.
  Step(system, 0.1f, 3);
  EXPECT_EQ(system.particles().size(), 25u);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Fx", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 4}]}]})"));
  auto* system = Find("Fx")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(system->isPlaying());
  system->Simulate(1.0f, random_);
  EXPECT_TRUE(system->particles().empty());
}

}  // namespace
}  // namespace rb
