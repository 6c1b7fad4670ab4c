/*
 * Builds the engine's services, then drives them through each frame in a fixed order. Frame first
 * moves the clocks, then calls the world, the scheduler, the scenes and the registered systems
 * stage by stage, with as many fixed steps as game time has earned. One engine exists at a time,
 * held in a static pointer that the Time functions read through Engine::Current. Systems are
 * borrowed pointers: whoever adds one must remove it before it dies.
 */
#include "Engine.h"

#include <algorithm>
#include <stdexcept>

#include "../store/PlayerPrefs.h"
#include "Log.h"

namespace rb {
namespace {
Engine* current = nullptr;
}

Engine::Engine(Options options)
    : registry_(*options.registry),
      store_(options.store),
      scheduler_(time_),
      world_(scheduler_, time_, registry_),
      assets_(options.contentDir),
      scenes_(*this),
      random_(options.seed),
      clock_(options.clock) {
  // Throwing here leaves the first engine in place, since the destructor does not run for an
  // engine whose constructor failed.
  if (current) throw std::logic_error("only one Engine may run at a time");
  current = this;
  PlayerPrefs::Use(store_);
}

Engine::~Engine() {
  // Objects get their OnDisable and OnDestroy while the engine and the store are still there,
  // so subscriptions to static events are taken back.
  world_.DestroyAll();
  PlayerPrefs::Use(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no Engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::RemoveSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& call) {
  // A hook may add or remove systems; walk a copy and skip any removed meanwhile.
  std::vector<EngineSystem*> snapshot = systems_;
  for (EngineSystem* s : snapshot) {
    if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) call(*s);
  }
}

void Engine::Fail(std::string message) {
  // Only the first failure is logged and kept; later ones are dropped, so the message names where
  // things began to go wrong.
  if (failure_.empty()) {
    Log::Error(message);
    failure_ = std::move(message);
  }
}

void Engine::Frames(int count, double unscaledSeconds) {
  // The quit flag is read between frames, so a frame in which quit is requested still runs to its
  // end.
  for (int i = 0; i < count && !quitRequested(); ++i) Frame(unscaledSeconds);
}

void Engine::RunFixedSteps() {
  // While this is set, Time::deltaTime returns the fixed step.
  time_.inFixedStep = true;
  // Runs each step that fits in the game time so far and leaves the rest for later frames. With a
  // step of 0.02 and frames of 0.05, the first frame runs 2 steps (to 0.04) and the second runs 3
  // (to 0.10). The small tolerance keeps rounding from putting off a step that is exactly due.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.gameTime + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    world_.RunFixedUpdate();
    ForEachSystem([&](EngineSystem& s) { s.OnPhysicsStep(time_.fixedDeltaTime); });
  }
  time_.inFixedStep = false;
}

void Engine::Frame(double unscaledSeconds) {
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  time_.unscaledTime += unscaledSeconds;
  // The cap comes before the scale and limits how many fixed steps a long stall can cause. A 2 s
  // frame with a cap of 0.25 and a scale of 0.5 moves game time by 0.125, while unscaled time
  // moves by the full 2.
  double scaled = std::min<double>(unscaledSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.gameTime += scaled;
  clock_.Tick(unscaledSeconds);

  ForEachSystem([&](EngineSystem& s) { s.OnFrameBegin(unscaledSeconds); });
  mainThread_.Drain();                // 1. work posted by other threads
  input_.BeginFrame();                // 2. input edges
  scenes_.Advance();                  //    background scene loading
  world_.RunPendingStarts();          // 3. Start
  RunFixedSteps();                    // 4. FixedUpdate + physics
  world_.RunUpdate();                 // 5. Update
  scheduler_.ResumeFrame();           // 6. sequences and delayed calls
  ForEachSystem([&](EngineSystem& s) { s.OnAnimate(time_.deltaTime); });  // 7. animation
  world_.RunLateUpdate();             // 8. LateUpdate, camera driver, render
  ForEachSystem([&](EngineSystem& s) { s.OnAfterLateUpdate(time_.deltaTime); });
  ForEachSystem([&](EngineSystem& s) { s.OnRender(); });
  scheduler_.ResumeEndOfFrame();      // 9. end-of-frame sequences
  world_.FlushDestroys();             // 10. destruction and scene switch
  // The other stages have all run by now, so a scene switch falls between two frames and not in
  // the middle of one.
  scenes_.ApplyPendingSwitch();
}

float Time::time() { return static_cast<float>(Engine::Current().time().gameTime); }
double Time::timeAsDouble() { return Engine::Current().time().gameTime; }
float Time::deltaTime() {
  const TimeState& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative or NaN scale becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace rb
