// Frame-loop costs against their plain baselines, measured side by side in one run:
// the "ratio" counter is engine time / baseline time. The baselines touch the same objects as
// the engine does, so the ratio shows the loop's own overhead rather than where the heap put them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "bench/BenchSupport.h"

namespace rb {
namespace {

constexpr int kCount = 10'000;

struct Counter : Behaviour {
  void Update() override { ++ticks; }
  long ticks = 0;
};

struct Waiter : Behaviour {
  void Start() override { StartCoroutine(Loop()); }
  Sequence Loop() {
    while (true) {
      co_await nextFrame();
      ++ticks;
    }
  }
  long ticks = 0;
};

struct Harness {
  Harness() {
    RegisterEngineTypes(registry);
    Engine::Options options;
    options.registry = &registry;
    engine = std::make_unique<Engine>(std::move(options));
  }
  TypeRegistry registry;
  std::unique_ptr<Engine> engine;
};

using bench::Seconds;

void BM_UpdateOf10kBehavioursVsVirtualCalls(benchmark::State& state) {
  Harness h;
  std::vector<Behaviour*> plain;  // the same behaviours, called straight through the vtable
  for (int i = 0; i < kCount; ++i) plain.push_back(&CreateGameObject("b").AddComponent<Counter>());
  h.engine->Frame(0.016);  // run their Starts
  double engineTime = 0, baseline = 0;
  for (auto _ : state) {
    double e = Seconds([&] { h.engine->world().RunUpdate(); });
    baseline += Seconds([&] {
      for (Behaviour* p : plain) p->Update();
    });
    engineTime += e;
    state.SetIterationTime(e);
  }
  state.counters["ratio"] = engineTime / baseline;
}
BENCHMARK(BM_UpdateOf10kBehavioursVsVirtualCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Destroying objects that run sequences, as a scene unload does: the cost per object should stay
// flat from 1,000 to 10,000 objects (linear in the number destroyed).
void BM_DestroyObjectsWithSequences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Harness h;
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
      objects.push_back(&CreateGameObject("w"));
      objects.back()->AddComponent<Waiter>();
    }
    h.engine->Frame(0.016);
    state.ResumeTiming();
    for (GameObject* go : objects) h.engine->world().DestroyImmediate(*go);
    state.PauseTiming();
    h.engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyObjectsWithSequences)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
