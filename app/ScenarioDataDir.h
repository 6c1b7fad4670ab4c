#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

/// The private store folder of a scenario run that names no data directory, so runs start empty
/// and repeat: "ringbound-scenario-PID" in the temporary directory, removed when this object
/// goes. A run that crashed cannot remove its own; the next run removes every such folder whose
/// process is gone.
class ScenarioDataDir {
 public:
  /// Creates this process's folder after clearing stale ones; nullopt with `error` set when the
  /// temporary directory (TMPDIR, else /tmp) is missing or not writable.
  static std::optional<ScenarioDataDir> Create(std::string& error);
  /// Removes every "ringbound-scenario-PID" folder in `tempDir` whose process no longer runs.
  static void RemoveStale(const std::filesystem::path& tempDir);

  ScenarioDataDir(ScenarioDataDir&& other) noexcept;
  ScenarioDataDir& operator=(ScenarioDataDir&& other) noexcept;
  ScenarioDataDir(const ScenarioDataDir&) = delete;
  ScenarioDataDir& operator=(const ScenarioDataDir&) = delete;
  ~ScenarioDataDir();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit ScenarioDataDir(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;  // empty once moved from
};

}  // namespace rb
