#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace rb {

class AssetCache;
class JsonDocument;
class SceneBuilder;
class World;
struct TimeState;

/// Loads scenes by index (through content/scenes/scenes.json, a list of scene names), by name,
/// or from a file. A load replaces every object that is not kept across loads.
class SceneManager {
 public:
  /// Wall time a background load may spend per frame, in seconds. Each frame does at least one
  /// unit of work (a part of the file read, one object entry parsed, one object created or
  /// linked, a part of the parsed file freed, a few objects woken or started), then more while
  /// the budget lasts. A background load reads and parses its file a part at a time and wakes,
  /// then starts, the new scene's objects over as many frames as the budget needs (no Start
  /// before the last Awake, no update of the scene before its last Start), so no frame of it
  /// does the whole.
  static constexpr double kLoadSecondsPerFrame = 0.004;
  /// Objects a background load wakes (Awake, OnEnable), or behaviours it starts, between two
  /// looks at the clock.
  static constexpr size_t kStartsPerStep = 64;
  /// Reads a monotonic clock in seconds; the background load measures its budget with it.
  using LoadClock = std::function<double()>;

  /// Reports a load that cannot go on (the run ends with the message).
  using FailHandler = std::function<void(std::string message)>;

  SceneManager(World& world, AssetCache& assets, const TimeState& time, FailHandler fail);
  ~SceneManager();

  /// The running engine's scene manager; throws std::logic_error when no engine is running.
  static SceneManager& Current();
  /// Installs the running engine's scene manager (null when it stops).
  static void SetCurrent(SceneManager* manager);

  /// Loads `index` now and switches at the end of this frame (or at once before the first frame).
  /// False (and the engine fails with a clear message) when the scene cannot be loaded.
  bool LoadScene(int index);
  /// The same for a scene name ("showcase") or a path to a .json file.
  bool LoadScene(const std::string& nameOrFile);
  /// Starts loading `index` in the background. Null when the index does not exist.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  /// The background load under way (until its scene has started), or null.
  const AsyncOperation* backgroundLoad() const;
  /// Replaces the clock of the background load's budget (the machine's steady clock by
  /// default), so that tests decide how much work a frame does.
  void SetLoadClock(LoadClock clock) { loadClock_ = std::move(clock); }

  /// Build index of the active scene (-1 for a scene opened by name that is not in the list).
  int activeSceneIndex() const { return activeIndex_; }
  /// Name of the active scene.
  const std::string& activeSceneName() const { return activeName_; }
  /// Number of scenes in the list.
  int sceneCount() const;
  /// Called whenever a scene becomes active, with its name.
  std::function<void(const std::string&)> onSceneActivated;

  // Frame loop.
  void Advance();
  void ApplyPendingSwitch();

 private:
  struct Pending;
  std::optional<std::filesystem::path> ResolveIndex(int index, std::string& name);
  std::shared_ptr<const JsonDocument> Read(const std::filesystem::path& file);
  bool BeginLoad(const std::filesystem::path& file, const std::string& name, int index, bool async);
  /// One unit of the background load's work before its switch; false when the load failed.
  bool StepLoad();
  /// Unloads the old scene and starts the pending one: at once, or for a background load the
  /// part this frame's budget allows, the rest in the next frames.
  void Activate();
  /// Wakes more of the background load's scene while `budget` seconds from `start` last, then
  /// (when `startsDue`: at the frame's Start phase) runs more of its Starts; the frame after
  /// the last begins the scene's updates, with no other loading work, and its end ends the load.
  void ContinueStarting(double start, double budget, bool startsDue);
  /// At the end of a frame: ends the background load whose scene has begun its updates, or
  /// (`atSwitch`, the frame of its switch) is all awake already.
  void FinishStartingIfStarted(bool atSwitch);
  /// The scene is started: the load is done.
  void FinishActivation(std::unique_ptr<Pending> pending, std::shared_ptr<AsyncOperation> op);

  World& world_;
  AssetCache& assets_;
  const TimeState& time_;
  FailHandler fail_;
  LoadClock loadClock_;
  std::unique_ptr<Pending> pending_;
  std::shared_ptr<AsyncOperation> operation_;
  // A background load whose scene is being started over several frames, and its operation.
  std::unique_ptr<Pending> starting_;
  std::shared_ptr<AsyncOperation> startingOperation_;
  double spentThisFrame_ = 0;  // the background load's work in this frame so far, in seconds
  int activeIndex_ = -1;
  std::string activeName_;
  int nextSceneHandle_ = 1;
};

}  // namespace rb
