// Sequences and delayed calls against their plain baselines, and the operations on many objects
// that must cost the same per item at 1,000 and 10,000 items: "ns_per_item" should stay flat as
// the size grows, and "ratio" is the engine's time over a plain std::function baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "bench/BenchSupport.h"

namespace rb {
namespace {

using bench::kFrameTime;

struct NextFrameWaiter : Behaviour {
  void Start() override { id = StartCoroutine(Loop()); }
  Sequence Loop() {
    while (true) {
      co_await nextFrame();
      ++ticks;
    }
  }
  SequenceId id = 0;
  long ticks = 0;
};

struct Pinger : Behaviour {
  void Ping() { ++pings; }
  long pings = 0;
};

class SchedulerHarness {
 public:
  SchedulerHarness() {
    RegisterEngineTypes(registry_);
    registry_.Register<Pinger>("Pinger").Action("Ping", &Pinger::Ping);
    Engine::Options options;
    options.registry = &registry_;
    engine_ = std::make_unique<Engine>(std::move(options));
  }
  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }

 private:
  TypeRegistry registry_;
  std::unique_ptr<Engine> engine_;
};

using bench::Seconds;

void SetPerItem(benchmark::State& state, double seconds, int items) {
  state.counters["ns_per_item"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * items);
}

// Resuming N sequences that wait for the next frame against N std::function calls doing the same
// per-object work.
void BM_SequenceResumeVsCallback(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SchedulerHarness h;
  std::vector<std::function<void()>> callbacks;
  for (int i = 0; i < count; ++i) {
    NextFrameWaiter* w = &h.world().CreateGameObject("w").AddComponent<NextFrameWaiter>();
    callbacks.push_back([w] { ++w->ticks; });
  }
  h.engine().Frame(kFrameTime);  // Start runs StartCoroutine
  double engineTime = 0, baseline = 0;
  for (auto _ : state) {
    ++h.engine().time().frameCount;  // a new frame: every waiting sequence is due
    const double e = Seconds([&] { h.engine().scheduler().ResumeFrame(); });
    baseline += Seconds([&] {
      for (auto& c : callbacks) c();
    });
    engineTime += e;
    state.SetIterationTime(e);
  }
  state.counters["ratio"] = engineTime / baseline;
  SetPerItem(state, engineTime, count);
}
BENCHMARK(BM_SequenceResumeVsCallback)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Runs `setup` on a fresh engine, then times `operation` alone; the per-item cost is reported.
template <class Setup, class Operation>
void TimeOnFreshEngine(benchmark::State& state, Setup setup, Operation operation) {
  const int count = static_cast<int>(state.range(0));
  double total = 0;
  for (auto _ : state) {
    SchedulerHarness h;
    auto prepared = setup(h, count);
    const double s = Seconds([&] { operation(h, prepared); });
    total += s;
    state.SetIterationTime(s);
  }
  SetPerItem(state, total, count);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1'000, 10'000}) b->Arg(n);
}

// Destroying, one by one, objects that each wait for a delayed call by name.
void BM_DestroyObjectsWithPendingInvoke(benchmark::State& state) {
  TimeOnFreshEngine(
      state,
      [](SchedulerHarness& h, int count) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i) {
          objects.push_back(&h.world().CreateGameObject("p"));
          objects.back()->AddComponent<Pinger>().Invoke("Ping", 100.0f);
        }
        h.engine().Frame(kFrameTime);
        return objects;
      },
      [](SchedulerHarness& h, const std::vector<GameObject*>& objects) {
        for (GameObject* go : objects) h.world().DestroyImmediate(*go);
      });
}
BENCHMARK(BM_DestroyObjectsWithPendingInvoke)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// StopCoroutine(id) on every object's running sequence, first started first.
void BM_StopCoroutineById(benchmark::State& state) {
  TimeOnFreshEngine(
      state,
      [](SchedulerHarness& h, int count) {
        std::vector<NextFrameWaiter*> waiters;
        for (int i = 0; i < count; ++i) {
          waiters.push_back(&h.world().CreateGameObject("w").AddComponent<NextFrameWaiter>());
        }
        h.engine().Frame(kFrameTime);
        return waiters;
      },
      [](SchedulerHarness&, const std::vector<NextFrameWaiter*>& waiters) {
        for (NextFrameWaiter* w : waiters) w->StopCoroutine(w->id);
      });
}
BENCHMARK(BM_StopCoroutineById)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// One parent with N children, each made under it.
std::vector<GameObject*> ChildrenOfOneParent(SchedulerHarness& h, int count) {
  Transform& parent = h.world().CreateGameObject("parent").transform();
  std::vector<GameObject*> children;
  for (int i = 0; i < count; ++i) children.push_back(&h.world().CreateGameObject("c", &parent));
  return children;
}

// Destroying the children of one parent, first child first.
void BM_DestroyChildrenFirstToLast(benchmark::State& state) {
  TimeOnFreshEngine(state, ChildrenOfOneParent,
                    [](SchedulerHarness& h, const std::vector<GameObject*>& children) {
                      for (GameObject* child : children) h.world().DestroyImmediate(*child);
                    });
}
BENCHMARK(BM_DestroyChildrenFirstToLast)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Moving the children of one parent under another, last child first.
void BM_ReparentChildrenLastToFirst(benchmark::State& state) {
  TimeOnFreshEngine(
      state,
      [](SchedulerHarness& h, int count) {
        auto children = ChildrenOfOneParent(h, count);
        Transform* target = &h.world().CreateGameObject("target").transform();
        return std::make_pair(std::move(children), target);
      },
      [](SchedulerHarness&, const std::pair<std::vector<GameObject*>, Transform*>& p) {
        for (auto it = p.first.rbegin(); it != p.first.rend(); ++it) {
          (*it)->transform().SetParent(p.second);
        }
      });
}
BENCHMARK(BM_ReparentChildrenLastToFirst)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
