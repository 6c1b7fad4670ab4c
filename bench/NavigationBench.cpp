// Navigation on the village mesh (bench/VillageMesh.h, baked whole with the default surface):
// the crowd's step at 10, 50 and 200 agents (the cost per agent should stay flat), and making the
// mesh by baking against loading it from the disk cache (loading should be >= 20x faster).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "bench/VillageMesh.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// A cache folder under the system temp directory for this run, removed at exit.
const fs::path& CacheFolder() {
  static const struct Folder {
    Folder() {
      std::string pattern = (fs::temp_directory_path() / "rb-nav-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
    fs::path path;
  } folder;
  return folder.path;
}

// An engine whose scene is the village with a navigation surface.
class Village {
 public:
  explicit Village(bool useCache) {
    RegisterEngineTypes(registry_);
    Engine::Options options;
    options.registry = &registry_;
    if (useCache) options.cacheDir = CacheFolder();
    engine_ = std::make_unique<Engine>(std::move(options));
    static const auto mesh = std::make_shared<const Mesh>(bench::VillageMesh());
    GameObject& ground = engine_->world().CreateGameObject("Village");
    ground.AddComponent<MeshRenderer>().SetMesh(mesh);
    ground.AddComponent<NavMeshModifier>();
    surface_ = &engine_->world().CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
  }
  Engine& engine() { return *engine_; }
  NavMeshSurface& surface() { return *surface_; }

 private:
  TypeRegistry registry_;
  std::unique_ptr<Engine> engine_;
  NavMeshSurface* surface_ = nullptr;
};

// A random point of the mesh inside the houses' grid.
glm::vec3 RandomPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> coordinate(-90.0f, 90.0f);
  NavMeshHit hit;
  while (!NavMesh::SamplePosition({coordinate(rng), 0, coordinate(rng)}, hit, 2.0f,
                                  NavMesh::kAllAreas)) {
  }
  return hit.position;
}

void BM_NavCrowdStep(benchmark::State& state) {
  Village village(true);
  NavigationSystem& navigation = village.engine().navigation();
  if (!navigation.EnsureMesh()) return state.SkipWithError("no mesh");
  std::mt19937 rng(7);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = village.engine().world().CreateGameObject("Agent");
    go.transform().SetPosition(RandomPoint(rng));
    agents.push_back(&go.AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(RandomPoint(rng));
  }
  int step = 0;
  for (auto _ : state) {
    navigation.OnPhysicsStep(0.02f);
    if (++step % 50 != 0) continue;
    // Agents that arrived walk on to a new place, so the crowd keeps walking.
    for (NavMeshAgent* agent : agents) {
      const glm::vec3 to = agent->destination() - agent->transform().position();
      if (glm::dot(to, to) < 1.0f) agent->SetDestination(RandomPoint(rng));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_agent"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavCrowdStep)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_NavBake(benchmark::State& state) {
  Village village(false);
  for (auto _ : state) {
    if (!village.surface().BuildNavMesh()) return state.SkipWithError("bake failed");
  }
  state.counters["polygons"] = village.engine().navigation().polygonCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavLoadFromCache(benchmark::State& state) {
  Village village(true);
  NavigationSystem& navigation = village.engine().navigation();
  navigation.EnsureMesh();  // bakes and saves, unless an earlier run saved it
  const int baked = navigation.counters().baked;
  for (auto _ : state) village.surface().BuildNavMesh();
  if (navigation.counters().baked != baked) state.SkipWithError("baked instead of loading");
}
BENCHMARK(BM_NavLoadFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
