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
  /// unit of work (one object created or linked), then more while the budget lasts.
  static constexpr double kLoadSecondsPerFrame = 0.004;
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
  /// The background load under way, or null.
  const AsyncOperation* backgroundLoad() const { return operation_.get(); }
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
  void Activate();

  World& world_;
  AssetCache& assets_;
  const TimeState& time_;
  FailHandler fail_;
  LoadClock loadClock_;
  std::unique_ptr<Pending> pending_;
  std::shared_ptr<AsyncOperation> operation_;
  int activeIndex_ = -1;
  std::string activeName_;
  int nextSceneHandle_ = 1;
};

}  // namespace rb
