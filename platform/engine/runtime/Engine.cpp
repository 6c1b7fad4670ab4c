/*
 * Wires the services of one game together and steps them in a fixed order. The constructor
 * publishes the engine and several of its members through static pointers and adds the built-in
 * systems; the destructor destroys the objects first and then clears those pointers. Frame
 * advances the clocks, then passes control through input, scene loading, fixed steps, updates,
 * animation and rendering, and leaves destruction and scene switches to the end. A failure or a
 * quit request does not interrupt a frame; Frames checks for it before starting the next one.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

namespace rb {
namespace {
Engine* current = nullptr;
}

Engine::Engine(Options options)
    : registry_(*options.registry),
      store_(options.store),
      cacheDir_(options.cacheDir),
      scheduler_(time_),
      world_(scheduler_, time_, registry_),
      assets_(options.contentDir),
      scenes_(world_, assets_, time_, [this](std::string message) { Fail(std::move(message)); }),
      random_(options.seed),
      clock_(options.clock),
      context_{&world_,   &scheduler_,  &time_,    &random_,     &clock_,
               &quality_, &mainThread_, &systems_, &debugLines_, &quitRequested_},
      physics_(world_, time_, input_, debugLines_),
      physics2d_(world_, debugLines_),
      navigation_(world_, assets_, debugLines_, cacheDir_,
                  [this] { return scenes_.activeSceneName(); }),
      animation_(world_) {
  // Throwing here leaves the running engine's static pointers alone, since no destructor runs for
  // an object whose constructor threw.
  if (current) throw std::logic_error("only one Engine may run at a time");
  EngineContext::Install(&context_);
  current = this;
  InputState::SetCurrent(&input_);
  SceneManager::SetCurrent(&scenes_);
  AssetCache::SetCurrent(&assets_);
  PlayerPrefs::Use(store_);
  NavigationSystem::SetCurrent(&navigation_);
  // UI elements lie where their layout puts them on the canvas.
  physics2d_.SetPlanePosition([](const GameObject& object) -> std::optional<Vector2> {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect r = rect->CanvasRect();
    // The result is the pivot point: a rect at x = 100 with width 200 and pivot 0.5 gives 200.
    return Vector2(r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y);
  });
  // Physics first (3D, then 2D), so agents and animation see this step's bodies.
  AddSystem(physics_);
  AddSystem(physics2d_);
  AddSystem(navigation_);
  AddSystem(animation_);
}

Engine::~Engine() {
  // Objects get their OnDisable and OnDestroy while the engine and the store are still there,
  // so subscriptions to static events are taken back.
  world_.DestroyAll();
  NavigationSystem::SetCurrent(nullptr);
  PlayerPrefs::Use(nullptr);
  AssetCache::SetCurrent(nullptr);
  SceneManager::SetCurrent(nullptr);
  InputState::SetCurrent(nullptr);
  EngineContext::Install(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no Engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddSystem(EngineSystem& system) { systems_.Add(system); }

void Engine::RemoveSystem(EngineSystem& system) { systems_.Remove(system); }

// The first message wins; later ones are neither logged nor stored.
void Engine::Fail(std::string message) {
  if (failure_.empty()) {
    Log::Error(message);
    failure_ = std::move(message);
  }
}

void Engine::Frames(int count, double unscaledSeconds) {
  for (int i = 0; i < count && !quitRequested(); ++i) Frame(unscaledSeconds);
}

void Engine::RunFixedSteps() {
  time_.inFixedStep = true;
  // Catches fixed time up with game time in whole steps. With a step of 0.02 and both clocks
  // starting at 0, a gameTime of 0.05 runs two steps and leaves 0.01 for later frames. The small
  // tolerance keeps rounding in the summed times from delaying a step that is just due.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.gameTime + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    // FixedUpdate comes before the systems' step, so forces or moves made there count in the same
    // step.
    world_.RunFixedUpdate();
    systems_.ForEach([&](EngineSystem& s) { s.OnPhysicsStep(time_.fixedDeltaTime); });
  }
  time_.inFixedStep = false;
}

void Engine::Frame(double unscaledSeconds) {
  // Counting up first means frameCount is 0 only before the first frame, which SceneManager uses
  // to activate the opening scene at once.
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  time_.unscaledTime += unscaledSeconds;
  // The cap bounds how many fixed steps a long frame can cause. A 0.5 s frame with a maximum of
  // 0.1 and a timeScale of 0.5 adds 0.05 to gameTime, while unscaledTime still gains the full 0.5.
  double scaled = std::min<double>(unscaledSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.gameTime += scaled;
  clock_.Tick(unscaledSeconds);

  systems_.ForEach([&](EngineSystem& s) { s.OnFrameBegin(unscaledSeconds); });
  mainThread_.Drain();  // 1. work posted by other threads
  input_.BeginFrame();  // 2. input edges
  systems_.ForEach([&](EngineSystem& s) { s.OnInput(); });
  scenes_.Advance();          //    background scene loading
  world_.RunPendingStarts();  // 3. Start
  RunFixedSteps();            // 4. FixedUpdate + physics
  world_.RunUpdate();         // 5. Update
  scheduler_.ResumeFrame();   // 6. sequences and delayed calls
  systems_.ForEach([&](EngineSystem& s) { s.OnAnimate(time_.deltaTime); });  // 7. animation
  world_.RunLateUpdate();  // 8. LateUpdate, camera driver, render
  systems_.ForEach([&](EngineSystem& s) { s.OnAfterLateUpdate(time_.deltaTime); });
  systems_.ForEach([&](EngineSystem& s) { s.OnRender(); });
  scheduler_.ResumeEndOfFrame();  // 9. end-of-frame sequences
  world_.FlushDestroys();         // 10. destruction and scene switch
  // Switching after the flush means no update or render pass of this frame sees a half-replaced
  // scene.
  scenes_.ApplyPendingSwitch();
}

}  // namespace rb
