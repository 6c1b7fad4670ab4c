// Skeletal animation figures for the test character with a 24-joint skeleton (a fighter's is 22):
// 100 animators (a 1D blend tree on the base layer, a 2D blend tree on an override layer with a
// bone mask, root motion on) updated by the animation system, and 20 skinned characters built
// into a render frame (their joint matrices and draw items). Each
// reports its time a frame and "allocs_per_frame" (0 once running: the frame loop allocates
// nothing in steady state).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/backends/null/NullFrameSink.h"
#include "engine/model/GltfModel.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"

#include "tests/support/TestGltf.h"

#include "bench/CountingAllocator.h"

namespace rb::bench {
namespace {

constexpr const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Strafe", "type": "float"},
                 {"name": "Lean", "type": "float"}],
  "layers": [
    {"name": "Base", "states": [{"name": "Move", "blendTree": {"type": "1D", "parameter": "Speed",
       "children": [{"clip": "idle", "threshold": 0}, {"clip": "walk_forward", "threshold": 1},
                    {"clip": "run", "threshold": 2}]}}]},
    {"name": "Arms", "weight": 0.8, "mask": ["arm"], "states": [{"name": "Gesture",
       "blendTree": {"type": "2D", "parameters": ["Strafe", "Lean"], "children": [
         {"clip": "idle", "position": [0, 0]}, {"clip": "wave", "position": [0, 1]},
         {"clip": "walk_forward", "position": [1, 0]}, {"clip": "run", "position": [-1, 0]}]}}]}]})";

/// An engine holding `count` test characters, each with the benchmark's controller.
class Crowd {
 public:
  explicit Crowd(int count) {
    RegisterEngineTypes(registry_);
    Engine::Options options;
    options.registry = &registry_;
    engine_ = std::make_unique<Engine>(std::move(options));
    AssetCache& cache = engine_->assets();
    const std::string glb = test::TestGltf::Character(20).Glb();
    std::string error;
    auto model = GltfModel::FromBytes(
        cache, "hero.glb", "hero.glb",
        std::span(reinterpret_cast<const unsigned char*>(glb.data()), glb.size()), true, error);
    auto controller =
        AnimatorController::FromJson(cache, "crowd", "crowd.json", kController, error);
    if (!model || !controller) {
      failure_ = error;
      return;
    }
    cache.Put("crowd", controller);
    for (int i = 0; i < count; ++i) {
      GameObject& hero = engine_->world().CreateGameObject("Hero" + std::to_string(i));
      hero.transform().SetPosition(
          Vector3(static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2));
      model->Build(hero);
      auto& animator = hero.AddComponent<Animator>();
      animator.controller = "crowd";
      animator.applyRootMotion = true;
      animators_.push_back(&animator);
    }
  }
  const std::string& failure() const { return failure_; }
  Engine& engine() { return *engine_; }
  /// Moves every animator's parameters on a little, as game code does each frame.
  void Steer(int frame) {
    for (size_t i = 0; i < animators_.size(); ++i) {
      const float t = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
      animators_[i]->SetFloat("Speed", 1.0f + std::sin(t));
      animators_[i]->SetFloat("Strafe", std::sin(t * 0.7f), 0.3f, 0.02f);
      animators_[i]->SetFloat("Lean", 0.5f + 0.5f * std::cos(t));
    }
  }

 private:
  TypeRegistry registry_;
  std::unique_ptr<Engine> engine_;
  std::vector<Animator*> animators_;
  std::string failure_;
};

void BM_AnimatorsUpdate(benchmark::State& state) {
  Crowd crowd(100);
  if (!crowd.failure().empty()) return state.SkipWithError(crowd.failure().c_str());
  AnimationSystem animation(crowd.engine().world());
  int frame = 0;
  for (; frame < 60; ++frame) {  // the controllers are taken up and bound
    crowd.Steer(frame);
    animation.OnAnimate(0.02f);
  }
  StartCountingHeap();
  for (auto _ : state) {
    crowd.Steer(++frame);
    animation.OnAnimate(0.02f);
  }
  const HeapCount heap = StopCountingHeap();
  state.counters["allocs_per_frame"] =
      static_cast<double>(heap.allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorsUpdate)->Unit(benchmark::kMillisecond);

void BM_SkinnedCharactersRenderFrame(benchmark::State& state) {
  Crowd crowd(20);
  if (!crowd.failure().empty()) return state.SkipWithError(crowd.failure().c_str());
  AnimationSystem animation(crowd.engine().world());
  NullFrameSink sink;
  SceneRenderer renderer(crowd.engine().context(), crowd.engine().assets(), sink);
  RenderFrame frame;
  for (int i = 0; i < 60; ++i) {
    animation.OnAnimate(0.02f);
    renderer.Build(frame);
  }
  // Posed once more between frames, so every joint matrix is worked out anew.
  StartCountingHeap();
  for (auto _ : state) {
    state.PauseTiming();
    animation.OnAnimate(0.02f);
    state.ResumeTiming();
    renderer.Build(frame);
  }
  const HeapCount heap = StopCountingHeap();
  benchmark::DoNotOptimize(frame.joints.data());
  state.counters["allocs_per_frame"] =
      static_cast<double>(heap.allocations) / static_cast<double>(state.iterations());
  state.counters["joints"] = static_cast<double>(frame.joints.size());
  state.counters["skinned_items"] = static_cast<double>(frame.skinnedItems.size());
}
BENCHMARK(BM_SkinnedCharactersRenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench
