// Frame-loop costs against their plain baselines, measured side by side in one run:
// the "ratio" counter is engine time / baseline time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "EngineTypes.h"
#include "assets/TypeRegistry.h"
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Objects.h"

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

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain : PlainBase {
  void Update() override { ++ticks; }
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

template <class F>
double Seconds(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_UpdateOf10kBehavioursVsVirtualCalls(benchmark::State& state) {
  Harness h;
  for (int i = 0; i < kCount; ++i) CreateGameObject("b").AddComponent<Counter>();
  h.engine->Frame(0.016);  // run their Starts
  std::vector<std::unique_ptr<PlainBase>> plain;
  for (int i = 0; i < kCount; ++i) plain.push_back(std::make_unique<Plain>());
  double engineTime = 0, baseline = 0;
  for (auto _ : state) {
    double e = Seconds([&] { h.engine->world().RunUpdate(); });
    baseline += Seconds([&] {
      for (auto& p : plain) p->Update();
    });
    engineTime += e;
    state.SetIterationTime(e);
  }
  state.counters["ratio"] = engineTime / baseline;
}
BENCHMARK(BM_UpdateOf10kBehavioursVsVirtualCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Resume10kSequencesVsCallbacks(benchmark::State& state) {
  Harness h;
  for (int i = 0; i < kCount; ++i) CreateGameObject("w").AddComponent<Waiter>();
  h.engine->Frame(0.016);  // start the sequences
  std::vector<std::function<void()>> callbacks;
  long sink = 0;
  for (int i = 0; i < kCount; ++i) callbacks.push_back([&sink] { ++sink; });
  double engineTime = 0, baseline = 0;
  for (auto _ : state) {
    ++h.engine->time().frameCount;  // a new frame: every waiting sequence is due
    double e = Seconds([&] { h.engine->scheduler().ResumeFrame(); });
    baseline += Seconds([&] {
      for (auto& c : callbacks) c();
    });
    engineTime += e;
    state.SetIterationTime(e);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["ratio"] = engineTime / baseline;
}
BENCHMARK(BM_Resume10kSequencesVsCallbacks)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
