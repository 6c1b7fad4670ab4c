/*
 * Runs the same seeded pile of falling bodies twice, each time in its own engine, and requires end
 * states that match bit for bit. RunPile builds and steps the scene through the fixture helpers
 * and returns a hash of the result; the test replaces engine_ between the two calls, so the second
 * pile does not land on the first. The distance check rules out two equal hashes of a pile that
 * never moved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/Random.h"

#include "tests/engine/physics/PhysicsFixture.h"

namespace rb::test {
namespace {

class PhysicsDeterminismTest : public PhysicsFixture {
 protected:
  /// Drops a seeded pile of boxes and balls onto the ground and a static pillar, runs 600 fixed
  /// steps and hashes every body's pose and velocities. Also reports how far the bodies moved.
  std::uint64_t RunPile(float& travelled) {
    Ground();
    Box("Pillar", Vector3(0, 1, 0), Vector3(1, 2, 1));
    RandomGenerator random(1234);
    std::vector<GameObject*> bodies;
    std::vector<Vector3> starts;
    // Heights run from 3 to 3 + 39 * 0.6 = 26.4, one body width apart. Every third body is a ball,
    // which gives 14 balls and 26 boxes.
    for (int i = 0; i < 40; ++i) {
      const Vector3 at(random.Range(-2.0f, 2.0f), 3.0f + i * 0.6f, random.Range(-2.0f, 2.0f));
      GameObject& go = i % 3 == 0 ? Ball("Ball" + std::to_string(i), at, 0.3f, 1.0f)
                                  : Box("Box" + std::to_string(i), at, Vector3(0.6f), 1.0f);
      go.transform().SetEulerAngles(Vector3(random.Range(0.0f, 90.0f), 0, 0));
      bodies.push_back(&go);
      starts.push_back(at);
    }
    Frames(600);
    std::uint64_t hash = 1469598103934665603ull;
    // Works on raw bytes, so a difference in the last bit of one float changes the input, and even
    // 0.0 and -0.0 count as different.
    auto mix = [&hash](const float* values, size_t count) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(values);
      for (size_t i = 0; i < count * sizeof(float); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    travelled = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Transform& t = bodies[i]->transform();
      const RigidBody& rb = *bodies[i]->GetComponent<RigidBody>();
      const Vector3 p = t.position(), v = rb.velocity(), w = rb.angularVelocity();
      const Quaternion q = t.rotation();
      // The address of x is read as an array, so each type must hold its components as adjacent
      // floats: three for a vector, four for the quaternion.
      mix(&p.x, 3);
      mix(&q.x, 4);
      mix(&v.x, 3);
      mix(&w.x, 3);
      travelled += glm::length(p - starts[i]);
    }
    return hash;
  }
};

TEST_F(PhysicsDeterminismTest, SameSeedGivesTheSameWorldInAFreshEngine) {
  float firstTravel = 0, secondTravel = 0;
  const std::uint64_t first = RunPile(firstTravel);
  // Resetting first matters: a plain assignment would build the new engine while the old one still
  // exists.
  engine_.reset();
  Engine::Options options;
  options.contentDir = contentDir_;
  options.registry = &registry_;
  options.store = store_.get();
  engine_ = std::make_unique<Engine>(std::move(options));
  const std::uint64_t second = RunPile(secondTravel);
  EXPECT_EQ(first, second);
  // The divisor is the number of bodies RunPile creates, so both must change together.
  EXPECT_GT(firstTravel / 40.0f, 2.0f) << "the bodies fell and scattered";
}

}  // namespace
}  // namespace rb::test
