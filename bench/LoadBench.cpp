// Scene loading: staging a file whose children come before their parents (per-object cost should
// stay flat from 1,000 to 10,000 objects), scenes of 10,000 and 100,000 objects loaded in the
// background while frames keep running (how many frames, how long until active, the longest
// frame), and the game's cold start to the main menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>
#include <utility>

#include "engine/core/TypeRegistry.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/AsyncOperation.h"

#include "app/Application.h"

#include "bench/BenchSupport.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using bench::kFrameTime;

// A fresh directory under the system temp directory with a scenes/ folder, removed afterwards.
class ContentDir {
 public:
  ContentDir() {
    std::string pattern = (fs::temp_directory_path() / "rb-load-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    fs::create_directories(path_ / "scenes");
  }
  ~ContentDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(path_ / "scenes" / (name + ".json")) << json;
  }

 private:
  fs::path path_;
};

class LoadHarness {
 public:
  explicit LoadHarness(const fs::path& contentDir) {
    RegisterEngineTypes(registry_);
    Engine::Options options;
    options.contentDir = contentDir;
    options.registry = &registry_;
    engine_ = std::make_unique<Engine>(std::move(options));
  }
  Engine& engine() { return *engine_; }

 private:
  TypeRegistry registry_;
  std::unique_ptr<Engine> engine_;
};

using bench::Seconds;

// `count` objects in pairs, a parent and its child; with `childrenFirst` every child comes before
// every parent in the file. `component` (JSON text) goes on every object when given.
std::string PairScene(int count, bool childrenFirst, const std::string& component = {}) {
  const int pairs = count / 2;
  std::string json = "{\"objects\": [\n";
  auto add = [&](int id, int parent) {
    if (json.back() != '\n') json += ",\n";
    json += "{\"id\": " + std::to_string(id) + ", \"name\": \"o" + std::to_string(id) + "\"";
    if (parent) json += ", \"parent\": " + std::to_string(parent);
    json +=
        ", \"position\": [" + std::to_string(id % 100) + ", 0, " + std::to_string(id / 100) + "]";
    if (!component.empty()) json += ", \"components\": [" + component + "]";
    json += "}";
  };
  auto parents = [&] {
    for (int p = 1; p <= pairs; ++p) add(p, 0);
  };
  auto children = [&] {
    for (int p = 1; p <= pairs; ++p) add(pairs + p, p);
  };
  if (childrenFirst) {
    children();
    parents();
  } else {
    parents();
    children();
  }
  return json + "\n]}\n";
}

// Loading a scene file at once (read, parse, stage, link, start) whose children all come before
// their parents (range 1 = 1), or after them as the reference (range 1 = 0).
void BM_StageScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ContentDir content;
  content.Write("pairs", PairScene(count, state.range(1) != 0));
  double total = 0;
  for (auto _ : state) {
    LoadHarness h(content.path());
    const double s = Seconds([&] {
      if (!h.engine().scenes().LoadScene("pairs")) state.SkipWithError("load failed");
    });
    total += s;
    state.SetIterationTime(s);
  }
  state.counters["ns_per_item"] = total * 1e9 / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_StageScene)
    ->ArgsProduct({{1'000, 10'000}, {1, 0}})
    ->ArgNames({"objects", "childrenFirst"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A scene of N objects with a mesh on every object, loaded in the background from a running
// frame loop: the frames until it is active, the wall time of those frames, the call that starts
// the load ("start_ms"), the longest frame while the load runs ("max_loading_frame_ms"), the last
// frame, which runs the scene's last Starts and its first updates ("activation_frame_ms"), the
// frame after ("first_frame_ms"), and the longest of them all ("longest_frame_ms", to hold near
// the 4 ms budget).
void BM_BackgroundLoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ContentDir content;
  std::ofstream(content.path() / "scenes" / "scenes.json") << R"({"scenes": ["big"]})";
  content.Write("big", PairScene(count, false, R"({"type": "MeshRenderer", "mesh": "Cube"})"));
  double total = 0, frames = 0, longestLoading = 0, activation = 0, start = 0, longest = 0;
  double firstFrame = 0;
  for (auto _ : state) {
    LoadHarness h(content.path());
    h.engine().Frame(kFrameTime);
    int n = 0;
    std::shared_ptr<AsyncOperation> op;
    const double begin = Seconds([&] { op = h.engine().scenes().LoadSceneAsync(0); });
    start += begin;
    longest = std::max(longest, begin);
    double s = 0;
    while (op && !op->isDone && !op->failed) {
      const double frame = Seconds([&] { h.engine().Frame(kFrameTime); });
      s += frame;
      ++n;
      longest = std::max(longest, frame);
      if (op->isDone) {
        activation += frame;
      } else {
        longestLoading = std::max(longestLoading, frame);
      }
    }
    // The frame after the load.
    const double after = Seconds([&] { h.engine().Frame(kFrameTime); });
    firstFrame += after;
    longest = std::max(longest, after);
    if (h.engine().world().objectCount() != static_cast<size_t>(count)) {
      state.SkipWithError("load failed");
    }
    total += s;
    frames += n;
    state.SetIterationTime(s);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / iterations;
  state.counters["ms_per_frame"] = total * 1e3 / frames;
  state.counters["max_loading_frame_ms"] = longestLoading * 1e3;
  state.counters["activation_frame_ms"] = activation * 1e3 / iterations;
  state.counters["start_ms"] = start * 1e3 / iterations;
  state.counters["first_frame_ms"] = firstFrame * 1e3 / iterations;
  state.counters["longest_frame_ms"] = longest * 1e3;
}
BENCHMARK(BM_BackgroundLoad)
    ->ArgName("objects")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The game's cold start to its first frame on the main menu, as `ringbound --headless --scene main`
// runs it (the splash's wait for the app-open ad left out): the engine made, the main scene
// loaded and started, one frame run.
void BM_ColdStartToMenu(benchmark::State& state) {
  ContentDir data;
  for (auto _ : state) {
    CommandLine commandLine;
    commandLine.headless = true;
    commandLine.scene = "main";
    commandLine.dataDir = data.path() / "data";
    std::unique_ptr<Application> app;
    state.SetIterationTime(Seconds([&] {
      app = std::make_unique<Application>(std::move(commandLine));
      if (!app->Start()) state.SkipWithError("the game did not start");
      app->StepFrame();
    }));
    app->Shutdown();
  }
}
BENCHMARK(BM_ColdStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
