#pragma once

namespace rb {

class DebugLines;
class MainThreadQueue;
class QualityLevelState;
class RandomGenerator;
class Scheduler;
class SystemList;
class WallClock;
class World;
struct TimeState;

/// The core services of the running engine, which the static facades (Time, Random,
/// QualitySettings, Destroy, FindWithTag ...) read. The engine installs its context for its
/// lifetime; only one is installed at a time.
struct EngineContext {
  World* world = nullptr;
  Scheduler* scheduler = nullptr;
  TimeState* time = nullptr;
  RandomGenerator* random = nullptr;
  WallClock* clock = nullptr;
  QualityLevelState* quality = nullptr;
  MainThreadQueue* mainThread = nullptr;
  SystemList* systems = nullptr;
  DebugLines* debugLines = nullptr;
  bool* quitRequested = nullptr;  // set to ask the app to stop after this frame

  /// The installed context; throws std::logic_error when no engine is running.
  static EngineContext& Current();
  static bool IsInstalled();
  /// Installs `context` (null uninstalls); throws std::logic_error when one is installed already.
  static void Install(EngineContext* context);
};

}  // namespace rb
