#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DebugLines.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SystemList.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/AssetCache.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"

namespace rb {

class PrefsStore;

/// One running game: clocks, world, scenes, sequences, input, store and subsystems, stepped one
/// frame at a time. Behaviours reach it through Engine::Current() (via the static facades).
class Engine {
 public:
  struct Options {
    std::filesystem::path contentDir;
    const TypeRegistry* registry = nullptr;  // required
    PrefsStore* store = nullptr;             // the player data store; may be null in tests
    std::uint32_t seed = 1;
    WallClock clock = WallClock::Manual(DateTime::FromParts(2026, 1, 1).value());
    /// Where baked navigation meshes are kept between runs; empty keeps none on disk.
    std::filesystem::path cacheDir;
  };

  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine running on this thread. Only one exists at a time.
  static Engine& Current();
  static bool HasCurrent();

  /// Runs one frame that lasted `unscaledSeconds` of real time.
  void Frame(double unscaledSeconds);
  /// Runs `count` frames of `unscaledSeconds` each.
  void Frames(int count, double unscaledSeconds);

  /// Adds a subsystem; the frame loop calls it in the order added. Not owned.
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  /// Ends the run after this frame with a clear message (for example a broken scene file).
  void Fail(std::string message);
  const std::string& failure() const { return failure_; }
  /// Asks the app to quit after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_ || !failure_.empty(); }

  /// The core services the static facades read.
  const EngineContext& context() const { return context_; }
  World& world() { return world_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  AssetCache& assets() { return assets_; }
  InputState& input() { return input_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  RandomGenerator& random() { return random_; }
  WallClock& clock() { return clock_; }
  QualityLevelState& quality() { return quality_; }
  TimeState& time() { return time_; }
  DebugLines& debugLines() { return debugLines_; }
  Physics2DWorld& physics2d() { return physics2d_; }
  PhysicsWorld& physics() { return physics_; }
  const TypeRegistry& registry() const { return registry_; }
  PrefsStore* store() const { return store_; }
  const std::filesystem::path& cacheDir() const { return cacheDir_; }
  NavigationSystem& navigation() { return navigation_; }

 private:
  void RunFixedSteps();

  const TypeRegistry& registry_;
  PrefsStore* store_;
  std::filesystem::path cacheDir_;
  TimeState time_;
  Scheduler scheduler_;
  World world_;
  AssetCache assets_;
  SceneManager scenes_;
  InputState input_;
  MainThreadQueue mainThread_;
  RandomGenerator random_;
  WallClock clock_;
  QualityLevelState quality_;
  DebugLines debugLines_;
  EngineContext context_;
  SystemList systems_;
  // The simulation systems every run has, added first so they run before the app's.
  PhysicsWorld physics_;
  Physics2DWorld physics2d_;
  NavigationSystem navigation_;
  AnimationSystem animation_;
  std::string failure_;
  bool quitRequested_ = false;
};

}  // namespace rb
