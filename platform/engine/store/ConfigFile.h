#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace rb {

/// Where and how the game window opens; remembered from the last run.
struct WindowPlacement {
  /// The largest width or height a window can have (SDL refuses anything bigger).
  static constexpr int kMaxSize = 16384;

  int width = 1280;  ///< screen coordinates, as the window was before any fullscreen
  int height = 720;
  std::optional<int> x, y;  ///< the window's position; unset: centred
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
  /// True when a window can have this size: 1 to kMaxSize each way.
  bool SizeFits() const {
    return width >= 1 && height >= 1 && width <= kMaxSize && height <= kMaxSize;
  }
};

/// The display and input settings the player's store does not keep, in a file meant to be read
/// and edited by hand: $XDG_CONFIG_HOME/ringbound/settings.json.
struct ConfigValues {
  WindowPlacement window;
  bool vsync = true;        ///< wait for the display's refresh when presenting
  bool fpsOverlay = false;  ///< show the frame rate in a corner
  /// The action map's inputs by action name (fighting/Controls.h reads and writes them).
  nlohmann::json bindings = nlohmann::json::object();
};

/// The settings file: read once at start, written whole (a temporary file renamed over it) on
/// every change. A missing file gives the defaults; a damaged one (not JSON, nested deeper than
/// kMaxDepth, not a regular file or over kMaxFileBytes) is one log line and the defaults, and is
/// replaced at the next save; unknown keys are ignored, and a value of the wrong type keeps its
/// default.
class ConfigFile {
 public:
  /// Far above what the settings hold (a few kilobytes, four levels deep).
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxDepth = 64;

  /// The file in `directory` ("settings.json"); nothing is read yet.
  explicit ConfigFile(std::filesystem::path directory);
  /// Reads the file into values(), first removing the temporary files of runs that ended while
  /// saving.
  void Load();
  /// Writes values() to the file, creating its folder; false (with a log line) on failure.
  bool Save() const;

  ConfigValues& values() { return values_; }
  const ConfigValues& values() const { return values_; }
  const std::filesystem::path& path() const { return path_; }

  /// The running game's settings file, for the settings screen and the frame-rate label (null
  /// when none is installed: tests, tools).
  static ConfigFile* Current();
  static void SetCurrent(ConfigFile* file);

  /// The values a settings file's text holds; nullopt when it is not a JSON object or is nested
  /// deeper than kMaxDepth.
  static std::optional<ConfigValues> Parse(std::string_view text);
  /// The values a settings document holds (defaults where it has none), and back.
  static ConfigValues FromJson(const nlohmann::json& json);
  static nlohmann::json ToJson(const ConfigValues& values);

 private:
  void RemoveStaleTemporaries() const;

  std::filesystem::path path_;
  ConfigValues values_;
};

}  // namespace rb
