// Physics figures: ray casts against the village mesh, and the step cost of resting bodies at
// two world sizes (the cost per body should stay flat: resting bodies sleep, and the dynamic
// bounding-volume broadphase does not grow with the bodies that do not move).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "bench/VillageMesh.h"

namespace rb::bench {
namespace {

/// An engine of its own for one benchmark.
class PhysicsEngine {
 public:
  PhysicsEngine() {
    RegisterEngineTypes(registry_);
    Engine::Options options;
    options.registry = &registry_;
    engine_ = std::make_unique<Engine>(std::move(options));
  }
  ~PhysicsEngine() { engine_.reset(); }
  Engine& engine() { return *engine_; }

 private:
  TypeRegistry registry_;
  std::unique_ptr<Engine> engine_;
};

void BM_PhysicsRaycastVillageMesh(benchmark::State& state) {
  PhysicsEngine game;
  GameObject& village = game.engine().world().CreateGameObject("Village");
  village.AddComponent<MeshCollider>().SetMesh(std::make_shared<Mesh>(VillageMesh()));
  RaycastHit hit;
  Physics::Raycast(Vector3(0, 50, 0), Vector3(0, -1, 0), hit);  // builds the mesh's tree
  constexpr int kRays = 500;
  RandomGenerator random(7);
  std::vector<std::pair<Vector3, Vector3>> rays;
  for (int i = 0; i < kRays; ++i) {
    // From head height across the village in every direction, slightly downwards.
    const Vector3 from(random.Range(-90.0f, 90.0f), 1.7f, random.Range(-90.0f, 90.0f));
    const Vector3 to(random.Range(-90.0f, 90.0f), -0.5f, random.Range(-90.0f, 90.0f));
    rays.emplace_back(from, to - from);
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) hits += Physics::Raycast(origin, direction, hit);
  }
  benchmark::DoNotOptimize(hits);
  // Seconds per ray (printed with an SI prefix: "u" is microseconds).
  state.counters["per_ray"] = benchmark::Counter(
      kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = static_cast<double>(hits) / (state.iterations() * kRays);
}
BENCHMARK(BM_PhysicsRaycastVillageMesh)->Unit(benchmark::kMicrosecond);

/// `count` boxes on a grid two metres apart on a ground plane, stepped until they sleep; then
/// the time of one fixed step.
void BM_PhysicsRestingBodiesStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PhysicsEngine game;
  World& world = game.engine().world();
  GameObject& ground = world.CreateGameObject("Ground");
  ground.transform().SetPosition(Vector3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
  const int side = 40;
  for (int i = 0; i < count; ++i) {
    GameObject& box = world.CreateGameObject("Box");
    box.transform().SetPosition(
        Vector3(-40.0f + 2.0f * (i % side), 0.5f, -40.0f + 2.0f * (i / side)));
    box.AddComponent<BoxCollider>();
    box.AddComponent<RigidBody>();
  }
  game.engine().Frames(300, 0.02);  // settle and fall asleep
  PhysicsWorld& physics = game.engine().physics();
  for (auto _ : state) physics.OnPhysicsStep(0.02f);
  // Seconds of one step per body (printed with an SI prefix: "n" is nanoseconds).
  state.counters["per_body"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsRestingBodiesStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb::bench
