// The battle simulation against its budgets: one step well inside 5 % of a 1 ms slice
// ("budget_percent"), allocating nothing ("allocs_per_step"); a state save plus restore under
// 0.1 ms (rollback netcode does several a frame); and a whole CPU-against-CPU match of three
// rounds run headless at least 100 times faster than real time ("times_real_time").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/Replay.h"

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"

namespace rb {
namespace {

using namespace rb::fighting;

// Loads the content on the first call and keeps it in a function-local static, so later calls
// share one copy and pay no load time. A failed load prints the error and aborts, since there
// would be nothing to measure.
const BattleContent& Content() {
  static const BattleContent content = [] {
    std::string error;
    auto loaded = LoadBattleContent(RB_CONTENT_DIR, "kaede", "brann", error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return content;
}

// Makes both sides Expert CPU players, so a battle plays on with the zeros that the benchmarks
// pass to Step.
MatchSetup CpuMatch(uint64_t seed) {
  MatchSetup setup = MakeSetup(Content(), seed);
  for (SideSetup& side : setup.sides) {
    side.controller = Controller::Cpu;
    side.tier = CpuTier::Expert;
  }
  return setup;
}

/// A match well into its first round, where both CPUs are fighting.
BattleState MidMatch(uint64_t seed) {
  BattleState state = NewBattle(Content(), CpuMatch(seed));
  // 600 frames are ten seconds at the 60 per second that times_real_time assumes.
  for (int frame = 0; frame < 600; ++frame) Step(state, Content(), 0, 0);
  return state;
}

void BM_BattleStep(benchmark::State& state) {
  const BattleContent& content = Content();
  uint64_t seed = 1;
  BattleState battle = MidMatch(seed);
  // Counting starts after MidMatch, so content loading and the first 600 steps stay out of the
  // heap count.
  bench::StartCountingHeap();
  double seconds = 0;
  for (auto _ : state) {
    seconds += bench::Seconds([&] { benchmark::DoNotOptimize(Step(battle, content, 0, 0)); });
    // A finished match gives way to a new one on the next seed, outside the timed call, so set-up
    // time is not added to the step time.
    if (battle.phase == RoundPhase::MatchOver) battle = NewBattle(content, CpuMatch(++seed));
  }
  const bench::HeapCount heap = bench::StopCountingHeap();
  const double steps = static_cast<double>(state.iterations());
  state.counters["us_per_step"] = seconds * 1e6 / steps;
  // Seconds per step as a share of 1 ms: 20 us gives 2e-5 / 1e-3 * 100 = 2 percent.
  state.counters["budget_percent"] = seconds / steps / 1e-3 * 100.0;
  state.counters["allocs_per_step"] = static_cast<double>(heap.allocations) / steps;
}
BENCHMARK(BM_BattleStep);

void BM_BattleSaveRestore(benchmark::State& state) {
  BattleState battle = MidMatch(2);
  BattleState saved;
  double seconds = 0;
  for (auto _ : state) {
    seconds += bench::Seconds([&] {
      saved = battle;
      // DoNotOptimize and ClobberMemory make the compiler treat both copies as used; otherwise it
      // could drop them as having no effect.
      benchmark::DoNotOptimize(saved);
      battle = saved;
      benchmark::ClobberMemory();
    });
  }
  state.counters["us_per_save_restore"] = seconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["state_bytes"] = sizeof(BattleState);
}
BENCHMARK(BM_BattleSaveRestore);

void BM_BattleStateHash(benchmark::State& state) {
  BattleState battle = MidMatch(3);
  for (auto _ : state) benchmark::DoNotOptimize(StateHash(battle));
}
BENCHMARK(BM_BattleStateHash);

void BM_CpuMatchOfThreeRounds(benchmark::State& state) {
  const BattleContent& content = Content();
  uint64_t seed = 10;
  double seconds = 0, frames = 0;
  for (auto _ : state) {
    BattleState battle = NewBattle(content, CpuMatch(++seed));
    seconds += bench::Seconds([&] {
      while (battle.phase != RoundPhase::MatchOver) {
        Step(battle, content, 0, 0);
        frames += 1;
      }
    });
  }
  const double matches = static_cast<double>(state.iterations());
  state.counters["frames_per_match"] = frames / matches;
  state.counters["ms_per_match"] = seconds * 1e3 / matches;
  // At 60 frames a second, 6,000 frames are 100 s of play; run in 0.5 s, they give 200.
  state.counters["times_real_time"] = frames / 60.0 / seconds;
}
BENCHMARK(BM_CpuMatchOfThreeRounds)->Unit(benchmark::kMillisecond);

// Checking a recorded CPU-against-CPU match of three rounds with a hash after every frame, as
// `--replay-check` does: the match run again plus one state hash a frame.
void BM_ReplayCheckOfMatch(benchmark::State& state) {
  const BattleContent& content = Content();
  const MatchSetup setup = CpuMatch(20);
  ReplayRecorder recorder(content, setup);
  BattleState battle = NewBattle(content, setup);
  while (battle.phase != RoundPhase::MatchOver) {
    Step(battle, content, 0, 0);
    recorder.Add(0, 0, battle);
  }
  const Replay& replay = recorder.Recorded();
  for (auto _ : state) {
    if (!CheckReplay(replay, content).Passed()) return state.SkipWithError("the replay differs");
  }
  state.counters["frames"] = static_cast<double>(replay.Frames());
}
BENCHMARK(BM_ReplayCheckOfMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
