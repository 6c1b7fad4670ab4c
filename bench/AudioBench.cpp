// The audio callback: one 1024-frame stereo block mixed from 16 looping effect voices (shipped
// sounds, panned across the stage) and a stage's streamed, looping stereo Ogg track, as the SDL
// device asks for it. "budget_percent" is the block's mixing time over the 23 ms it lasts;
// "allocs_per_callback" counts heap allocations inside Mix alone (the game thread's read-ahead,
// which decodes, runs between blocks and is not counted).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggStream.h"

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"

namespace rb {
namespace {

constexpr std::size_t kBlock = 1024;

void BM_AudioCallback(benchmark::State& state) {
  AssetCache cache(RB_CONTENT_DIR);
  AudioMixer mixer;
  const char* const names[] = {"hit_light", "hit_heavy", "hit_super", "block",
                               "whiff",     "throw",     "knockdown", "crowd_ko"};
  std::string error;
  for (int i = 0; i < 16; ++i) {
    auto clip = cache.Get<AudioClip>(names[i % 8], error);
    if (!clip) return state.SkipWithError(error.c_str());
    mixer.Play(clip, 0.5f, true, AudioBus::Effects, -1.0f + 2.0f * static_cast<float>(i) / 15);
  }
  auto music =
      OggStream::Open(cache.contentDir() / "music" / "music_harbour.ogg", true, error);
  if (!music) return state.SkipWithError(error.c_str());
  mixer.PlayMusic(std::move(music), 0.5f, 0.5f);
  mixer.DuckMusic(0.4f, 1000);

  std::vector<float> out(2 * kBlock);
  std::uint64_t allocations = 0;
  double mixing = 0;
  for (auto _ : state) {
    bench::StartCountingHeap();
    mixing += bench::Seconds([&] { mixer.Mix(out.data(), kBlock); });
    allocations += bench::StopCountingHeap().allocations;
    benchmark::DoNotOptimize(out.data());
    mixer.Update();  // the game thread between blocks
  }
  const double blocks = static_cast<double>(state.iterations());
  state.counters["us_per_callback"] = mixing / blocks * 1e6;
  state.counters["budget_percent"] =
      100 * mixing / blocks / (static_cast<double>(kBlock) / AudioClip::kSampleRate);
  state.counters["allocs_per_callback"] = static_cast<double>(allocations) / blocks;
  state.counters["voices"] = static_cast<double>(mixer.VoiceCount());
  state.counters["music_underruns"] = static_cast<double>(mixer.MusicUnderruns());
}
BENCHMARK(BM_AudioCallback)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
