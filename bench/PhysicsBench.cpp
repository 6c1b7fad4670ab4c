// Physics figures: ray casts against the village mesh, the step cost of resting bodies at two
// world sizes (the cost per body should stay flat: resting bodies sleep, and the dynamic
// bounding-volume broadphase does not grow with the bodies that do not move), and the heap use
// of a fixed step that delivers contacts ("allocs_per_step", which should be 0: the frame loop
// allocates nothing once it runs steadily).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "bench/CountingAllocator.h"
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

/// Counts the contact hooks it hears.
class ContactCounter : public Behaviour {
 public:
  long* events = nullptr;
  void OnTriggerEnter(Collider&) override { ++*events; }
  void OnTriggerStay(Collider&) override { ++*events; }
  void OnTriggerExit(Collider&) override { ++*events; }
  void OnCollisionEnter(const Collision&) override { ++*events; }
  void OnCollisionExit(const Collision&) override { ++*events; }
};

/// A row of boxes on the ground, balls bouncing beside them and a kinematic trigger sliding to
/// and fro over the boxes, every one with a behaviour that hears its contacts: each fixed step
/// has touches that begin, last and end. Counts the heap allocations of the steps.
void BM_PhysicsContactStepHeap(benchmark::State& state) {
  PhysicsEngine game;
  World& world = game.engine().world();
  long events = 0;
  auto listen = [&events](GameObject& go) { go.AddComponent<ContactCounter>().events = &events; };
  GameObject& ground = world.CreateGameObject("Ground");
  ground.transform().SetPosition(Vector3(0, -0.5f, 0));
  auto& floor = ground.AddComponent<BoxCollider>();
  floor.SetSize(Vector3(40, 1, 40));
  floor.SetBounciness(1.0f);  // the bounces multiply: the balls keep bouncing
  listen(ground);
  for (int i = 0; i < 10; ++i) {
    GameObject& box = world.CreateGameObject("Box");
    box.transform().SetPosition(Vector3(-9.0f + 2.0f * i, 0.5f, 0));
    box.AddComponent<BoxCollider>();
    box.AddComponent<RigidBody>();
    listen(box);
    GameObject& ball = world.CreateGameObject("Ball");
    // All from one height, so they bounce in step and the most touches at once come early.
    ball.transform().SetPosition(Vector3(-9.0f + 2.0f * i, 1.0f, 3));
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetBounciness(1.0f);
    ball.AddComponent<RigidBody>();
    listen(ball);
  }
  GameObject& sweeper = world.CreateGameObject("Sweeper");
  auto& volume = sweeper.AddComponent<BoxCollider>();
  volume.SetSize(Vector3(3, 2, 3));
  volume.SetTrigger(true);
  sweeper.AddComponent<RigidBody>().SetKinematic(true);
  listen(sweeper);
  PhysicsWorld& physics = game.engine().physics();
  long step = 0;
  auto fixedStep = [&] {
    sweeper.transform().SetPosition(Vector3(9.0f * std::sin(0.02f * step++), 0.5f, 0));
    physics.OnPhysicsStep(0.02f);
  };
  for (int i = 0; i < 600; ++i) fixedStep();  // the contact lists have grown to their size
  events = 0;
  bench::StartCountingHeap();
  for (auto _ : state) fixedStep();
  const bench::HeapCount heap = bench::StopCountingHeap();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(heap.allocations) / steps;
  state.counters["contact_events_per_step"] = static_cast<double>(events) / steps;
  // The frame loop's rule, so the benchmarks' run in the tests fails when it is broken.
  if (heap.allocations > 0) state.SkipWithError("a fixed step with contacts allocated");
}
BENCHMARK(BM_PhysicsContactStepHeap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb::bench
