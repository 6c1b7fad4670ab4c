// What a frame costs as the world grows, and what it allocates. "Headless" frames run the game
// exactly as `ringbound --headless` does; "rendered" frames also build the render frame (camera,
// lights, draw items, particles, UI) into a null sink, as the window does before drawing. Heap
// counts come from the benchmark program's own operator new (CountingAllocator.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <time.h>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

#include "engine/backends/null/NullFrameSink.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFrameBuilder.h"

#include "app/Application.h"

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

struct Ticker : Behaviour {
  void Update() override { ++ticks; }
  long ticks = 0;
};

using bench::Seconds;

// A fresh directory under the system temp directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "rb-frame-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game as `ringbound --headless --scene SCENE` runs it (or in the offscreen window); an empty
// SCENE starts on an empty scene file of the benchmark's own. Player data goes to a scratch
// directory.
class HeadlessGame {
 public:
  explicit HeadlessGame(std::string scene = {}, bool window = false) {
    if (scene.empty()) {
      scene = (dir_.path() / "empty.json").string();
      std::ofstream(scene) << R"({"objects": []})";
    }
    if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    CommandLine commandLine;
    commandLine.headless = !window;
    commandLine.scene = scene;
    commandLine.dataDir = dir_.path() / "data";
    app_ = std::make_unique<Application>(std::move(commandLine));
    started_ = app_->Start();
  }
  bool started() const { return started_; }
  Engine& engine() { return app_->engine(); }
  void Frame() { app_->StepFrame(); }
  const fs::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::unique_ptr<Application> app_;
  bool started_ = false;
};

// A bare engine with the UI events, the particles and the scene renderer building every frame
// (the world's UI as its first layer) into a null sink: the window's frame without the drawing.
class RenderedEngine {
 public:
  RenderedEngine() {
    RegisterEngineTypes(registry_);
    Engine::Options options;
    options.registry = &registry_;
    engine_ = std::make_unique<Engine>(std::move(options));
    uiEvents_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
    particles_ = std::make_unique<ParticleSimulation>(engine_->context());
    renderer_ = std::make_unique<SceneRenderer>(engine_->context(), engine_->assets(), sink_);
    ui_ = std::make_unique<UiFrameBuilder>(engine_->world(), renderer_->assets(), uiEvents_.get());
    renderer_->AddOverlay(*ui_);
    engine_->AddSystem(*uiEvents_);
    engine_->AddSystem(*particles_);
    engine_->AddSystem(*renderer_);
  }
  ~RenderedEngine() { engine_.reset(); }  // objects go while the systems still exist
  bool started() const { return true; }
  Engine& engine() { return *engine_; }
  void Frame() { engine_->Frame(Application::kHeadlessFrameTime); }

 private:
  TypeRegistry registry_;
  NullFrameSink sink_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiEventSystem> uiEvents_;
  std::unique_ptr<ParticleSimulation> particles_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiFrameBuilder> ui_;
};

enum ObjectKind { kTransformOnly, kWithBehaviour, kWithBehaviourAndMesh };
const char* const kKindNames[] = {"transform only", "behaviour", "behaviour+mesh"};

void AddObjects(Engine& engine, int kind, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& go = engine.world().CreateGameObject("o" + std::to_string(i));
    go.transform().SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    if (kind >= kWithBehaviour) go.AddComponent<Ticker>();
    if (kind >= kWithBehaviourAndMesh) go.AddComponent<MeshRenderer>().SetMeshName("Cube");
  }
}

template <class Game>
void FrameWithObjects(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  state.SetLabel(kKindNames[kind]);
  Game game;
  if (!game.started()) return state.SkipWithError("the game did not start");
  AddObjects(game.engine(), kind, count);
  for (int i = 0; i < 10; ++i) game.Frame();  // Starts, first mesh lookups
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * count);
}

// One whole headless frame of the game with N objects of one kind on an empty scene.
void BM_HeadlessFrame(benchmark::State& state) { FrameWithObjects<HeadlessGame>(state); }
// One whole frame with the render frame built into a null sink, N objects of one kind.
void BM_RenderedFrame(benchmark::State& state) { FrameWithObjects<RenderedEngine>(state); }

void ObjectTable(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "objects"})
      ->ArgsProduct({{kTransformOnly, kWithBehaviour, kWithBehaviourAndMesh}, {100, 1'000, 10'000}})
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HeadlessFrame)->Apply(ObjectTable);
BENCHMARK(BM_RenderedFrame)->Apply(ObjectTable);

// Heap allocations of a steady headless frame: the main scene, the showcase, and 1,000 objects
// with a behaviour and a mesh renderer on an empty scene; the last also with the render frame.
enum HeapCase { kMainScene, kShowcaseScene, kThousandMeshes, kThousandMeshesRendered };
const char* const kHeapNames[] = {"main scene", "showcase scene", "1000 mesh renderers",
                                  "1000 mesh renderers, rendered"};

template <class Game>
void CountHeap(benchmark::State& state, Game& game) {
  for (int i = 0; i < 300; ++i) game.Frame();  // loads, ads and first lookups are behind us
  bench::StartCountingHeap();
  for (auto _ : state) game.Frame();
  const bench::HeapCount heap = bench::StopCountingHeap();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(heap.allocations) / frames;
  state.counters["bytes_per_frame"] = static_cast<double>(heap.bytes) / frames;
}

void BM_HeapPerFrame(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  state.SetLabel(kHeapNames[which]);
  if (which == kThousandMeshesRendered) {
    RenderedEngine game;
    AddObjects(game.engine(), kWithBehaviourAndMesh, 1'000);
    return CountHeap(state, game);
  }
  HeadlessGame game(which == kMainScene ? "main" : which == kShowcaseScene ? "showcase" : "");
  if (!game.started()) return state.SkipWithError("the game did not start");
  if (which == kThousandMeshes) AddObjects(game.engine(), kWithBehaviourAndMesh, 1'000);
  CountHeap(state, game);
}
BENCHMARK(BM_HeapPerFrame)
    ->ArgName("case")
    ->DenseRange(kMainScene, kThousandMeshesRendered)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The main menu's frame with the progress panels in the scene (closed, as the menu stands, and
// with the achievements box open, its rows filling their bars) against the menu without them:
// main.json with the ids 41000-41999 and the menu's references to them taken out. One run
// plays each menu in turn, headless and in the offscreen window; the goal is "closed" within
// 1.2× of "before".
enum MenuCase { kMenuBefore, kMenuClosed, kMenuOpen };

std::string MenuWithoutPanels(const fs::path& mainScene) {
  std::ifstream in(mainScene);
  std::ostringstream out;
  const std::regex panelObject(R"(^\s*\{"id": 41\d{3},)");
  const std::regex panelReference(R"(, 41\d{3}\b|\b41\d{3}, )");
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, panelObject)) continue;
    if (line.find(R"("name": "MainMenu")") != std::string::npos) {
      line = std::regex_replace(line, panelReference, "");
    }
    out << line << "\n";
  }
  return out.str();
}

// The process's CPU seconds (every thread: the software GL driver draws on all cores).
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The quickest of `blocks` blocks of `frames` frames, per frame: other work on the machine only
// ever slows a block down, so the quickest is the one closest to the menu's own cost. Headless
// in wall time; in the window in the process's CPU time, which the machine's load moves much
// less than the wall time of a driver that draws on every core.
double MenuFrameSeconds(MenuCase which, bool window, int blocks, int frames) {
  const fs::path mainScene = fs::path(RB_CONTENT_DIR) / "scenes" / "main.json";
  std::string scene = mainScene.string();
  TempDir dir;
  if (which == kMenuBefore) {
    scene = (dir.path() / "menu-before.json").string();
    std::ofstream(scene) << MenuWithoutPanels(mainScene);
  }
  HeadlessGame game(scene, window);
  if (!game.started()) return -1;
  if (which == kMenuOpen) {
    GameObject* box = game.engine().world().FindByPath("Canvas/MainMenu/AchievementsPanel");
    if (!box) return -1;
    box->SetActive(true);
  }
  for (int i = 0; i < 120; ++i) game.Frame();  // loads, the banner, first lookups
  double quickest = 1e9;
  for (int b = 0; b < blocks; ++b) {
    const double cpu = ProcessSeconds();
    const double wall = Seconds([&] {
      for (int i = 0; i < frames; ++i) game.Frame();
    });
    quickest = std::min(quickest, window ? ProcessSeconds() - cpu : wall);
  }
  return quickest / frames;
}

void BM_MainMenuFrameWithProgressPanels(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const int blocks = window ? 3 : 20;
  const int frames = window ? 20 : 300;
  state.SetLabel(window ? "offscreen window" : "headless");
  double seconds[3] = {1e9, 1e9, 1e9};
  // Each iteration plays the three menus in turn; each keeps its quickest.
  for (auto _ : state) {
    for (int which : {kMenuBefore, kMenuClosed, kMenuOpen}) {
      const double s = MenuFrameSeconds(static_cast<MenuCase>(which), window, blocks, frames);
      if (s < 0) return state.SkipWithError("the game did not start or has no panels");
      seconds[which] = std::min(seconds[which], s);
    }
  }
  state.counters["before_us"] = seconds[kMenuBefore] * 1e6;
  state.counters["closed_us"] = seconds[kMenuClosed] * 1e6;
  state.counters["open_us"] = seconds[kMenuOpen] * 1e6;
  state.counters["closed_ratio"] = seconds[kMenuClosed] / seconds[kMenuBefore];
  state.counters["open_ratio"] = seconds[kMenuOpen] / seconds[kMenuBefore];
}
BENCHMARK(BM_MainMenuFrameWithProgressPanels)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A whole frame with 10,000 behaviours against their Update pass alone; "ratio" is the frame over
// the Updates (the Updates against plain virtual calls are in EngineBench.cpp). Headless as the
// app runs it (with the ads host and the sound), and on the bare engine with the rendered frame.
template <class Game>
void FrameOf10kBehavioursVsTheirUpdates(benchmark::State& state) {
  constexpr int kCount = 10'000;
  Game game;
  if (!game.started()) return state.SkipWithError("the game did not start");
  AddObjects(game.engine(), kWithBehaviour, kCount);
  for (int i = 0; i < 10; ++i) game.Frame();
  double frameTime = 0, updates = 0;
  for (auto _ : state) {
    const double f = Seconds([&] { game.Frame(); });
    updates += Seconds([&] { game.engine().world().RunUpdate(); });
    frameTime += f;
    state.SetIterationTime(f);
  }
  state.counters["ratio"] = frameTime / updates;
}
void BM_HeadlessFrameOf10kBehavioursVsTheirUpdates(benchmark::State& state) {
  FrameOf10kBehavioursVsTheirUpdates<HeadlessGame>(state);
}
void BM_RenderedFrameOf10kBehavioursVsTheirUpdates(benchmark::State& state) {
  FrameOf10kBehavioursVsTheirUpdates<RenderedEngine>(state);
}
BENCHMARK(BM_HeadlessFrameOf10kBehavioursVsTheirUpdates)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrameOf10kBehavioursVsTheirUpdates)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Starting a staged scene of N objects (World::StartLifecycle: Awake and OnEnable of each), in
// roots of ten objects each: a root with a Ticker and nine children with one. The per-object
// cost should not grow with N once the objects no longer fit in the processor's caches (10,000
// do; 100,000 and 400,000 do not).
void BM_SceneActivation(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RenderedEngine game;
  World& world = game.engine().world();
  for (auto _ : state) {
    std::vector<GameObject*> staged;
    staged.reserve(count);
    for (int i = 0; i < count; ++i) {
      GameObject& go = world.CreateStaged("o" + std::to_string(i), world.currentScene());
      if (i % 10) go.transform().SetParent(&staged[i - i % 10]->transform(), false);
      go.AddComponent<Ticker>();
      staged.push_back(&go);
    }
    state.SetIterationTime(Seconds([&] { world.StartLifecycle(staged); }));
    world.UnloadScenes();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneActivation)
    ->ArgName("objects")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Switching off and on the top of a chain N objects deep (every object marked, OnDisable and
// OnEnable of the Tickers at both ends); linear in N, at any depth.
void BM_DeepChainToggle(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  RenderedEngine game;
  World& world = game.engine().world();
  Transform* parent = nullptr;
  for (int i = 0; i < depth; ++i) parent = &world.CreateGameObject("d", parent).transform();
  GameObject& top = parent->root().gameObject();
  top.AddComponent<Ticker>();
  parent->gameObject().AddComponent<Ticker>();
  for (auto _ : state) {
    top.SetActive(false);
    top.SetActive(true);
  }
  state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_DeepChainToggle)
    ->ArgName("depth")
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A rendered frame with N canvases on one object (over a panel of ten labels): the UI order, the
// hit tests and the UI draw list each see one root.
void BM_RenderedFrameWithCanvasesOnOneObject(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RenderedEngine game;
  World& world = game.engine().world();
  GameObject& ui = world.CreateGameObject("UI");
  for (int i = 0; i < count; ++i) ui.AddComponent<Canvas>();
  for (int i = 0; i < 10; ++i) {
    world.CreateGameObject("Label", &ui.transform()).AddComponent<RectTransform>();
  }
  for (int i = 0; i < 10; ++i) game.Frame();
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RenderedFrameWithCanvasesOnOneObject)
    ->ArgName("canvases")
    ->Arg(500)
    ->Arg(5'000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A rendered frame with a steady UI of N elements on one canvas, in panels of ten: each panel an
// Image, its elements an Image each and every fifth a Text. "ns_per_element" is the whole frame
// over N (the UI order, the hit tests and the UI draw list are most of it).
void BM_UiFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RenderedEngine game;
  World& world = game.engine().world();
  GameObject& canvas = world.CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject* panel = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) {
      panel = &world.CreateGameObject("Panel", &canvas.transform());
      panel->AddComponent<RectTransform>().anchoredPosition = {static_cast<float>(i % 500), 0};
      panel->AddComponent<Image>();
    }
    GameObject& element = world.CreateGameObject("Element", &panel->transform());
    element.AddComponent<RectTransform>().anchoredPosition = {0, static_cast<float>(i % 10) * 20};
    if (i % 5 == 4) {
      element.AddComponent<Text>().SetText("Label");
    } else {
      element.AddComponent<Image>();
    }
  }
  for (int i = 0; i < 10; ++i) game.Frame();
  double seconds = 0;
  for (auto _ : state) seconds += Seconds([&] { game.Frame(); });
  state.counters["ns_per_element"] =
      seconds * 1e9 / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_UiFrame)
    ->ArgName("elements")
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One whole frame of the showcase in the offscreen window (events, frame loop, GL drawing and the
// swap) at a level pinned with --quality. The software GL driver draws on every core, so the wall
// time follows the machine's load; the process CPU time per frame follows it much less.
void BM_ShowcaseWindowFrame(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  TempDir dir;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  CommandLine commandLine;
  commandLine.scene = "showcase";
  commandLine.quality = quality;
  commandLine.dataDir = dir.path() / "data";
  Application app(std::move(commandLine));
  if (!app.Start() || !app.hasWindow()) {
    return state.SkipWithError("no window with an OpenGL 3.3 context");
  }
  state.SetLabel(std::string(QualityLevelState::kNames[static_cast<size_t>(quality)]));
  for (int i = 0; i < 30; ++i) app.StepFrame();  // shaders, shadow maps and textures come first
  for (auto _ : state) app.StepFrame();
  if (app.engine().quality().level() != quality) state.SkipWithError("the quality level moved");
  app.Shutdown();
}
BENCHMARK(BM_ShowcaseWindowFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(5)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()  // the CPU column adds up the GL driver's threads too
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
