#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/ConfigFile.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/PrefsAutosave.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFrameBuilder.h"

#include "ads/AdsHost.h"

#include "app/AdOverlay.h"
#include "app/CommandLine.h"
#include "app/DebugViewKeys.h"
#include "app/ScenarioDataDir.h"
#include "app/WindowKeys.h"

namespace rb {

class GameWindow;
class StoreNote;

/// The game program: builds the engine with every type, the player data store and the first
/// scene, then runs frames headless (or in the window) until asked to quit.
class Application {
 public:
  /// The log file's name in the state folder, and how many earlier runs' logs are kept beside it
  /// (ringbound.log.1 the last run's, up to .3).
  static constexpr const char* kLogFileName = "ringbound.log";
  static constexpr int kKeptOldLogs = 3;
  /// The window's icon, in the content folder.
  static constexpr const char* kWindowIcon = "icons/ringbound-128.png";
  /// Frame duration of headless runs: 60 frames per game second.
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  /// Longest real frame time the window loop passes on (a stall is not replayed as one big step).
  static constexpr double kMaxFrameTime = 0.1;
  /// The window loop's frame rate: while the window shows (with vsync off), and while it is
  /// minimised or hidden, where nobody sees the frames.
  static constexpr double kShownFrameRate = 60;
  static constexpr double kHiddenFrameRate = 10;

  explicit Application(CommandLine commandLine);
  ~Application();

  /// Opens the store and the first scene. False (with a message printed) when that fails.
  bool Start();
  /// Quits the game cleanly (pending store writes are saved) and starts it again on the same
  /// data directory and window, with the same log capture. False (with a message printed) when
  /// the first scene fails to load.
  bool Restart();
  /// Runs until quit, then saves; returns the process exit code: 0, QuitSignal::ExitCode() when a
  /// quit signal ended the run, 1 when the requested screenshot failed, 2 when the engine failed.
  int Run();
  /// Runs one frame of frameTime() (with a window: after pumping its events).
  void StepFrame();
  /// The duration StepFrame gives each frame; kHeadlessFrameTime unless set.
  double frameTime() const { return frameTime_; }
  void SetFrameTime(double seconds);
  /// Whether StepFrame also lasts its frame time in real time (sleeping what is left), so the
  /// sound card (or SDL's disk driver) hears the game at its own speed; off by default.
  void SetRealTime(bool on);
  /// What the window reports when it gains or loses the focus. Clicking another window is not
  /// leaving the game: the ads SDK does not hear about it (see ReportVisibility); a battle that
  /// runs opens its pause menu, so the fight waits for the player.
  void ReportFocus(bool focused);
  /// What the window reports when it is minimised or hidden (false) and restored or shown again
  /// (true): the application goes to the background or comes back to the foreground, which the
  /// ads SDK's app-state notifier hears.
  void ReportVisibility(bool visible);
  /// True when the game draws into a window.
  bool hasWindow() const { return window_ != nullptr; }
  /// Writes the window's last frame as a PNG; false with `error` set without a window or on a
  /// write failure.
  bool WriteScreenshot(const std::filesystem::path& file, std::string& error);
  /// Where F12 puts screenshots: "screenshots" in the data directory.
  std::filesystem::path ScreenshotDirectory() const { return dataDir_ / "screenshots"; }
  /// Where the window is now (nullopt headless); remembered in the settings file at quit.
  std::optional<WindowPlacement> windowPlacement() const;
  /// The display and input settings file (exists once Start has succeeded).
  ConfigFile& config() { return *config_; }
  /// Saves pending writes; the clean-quit path.
  void Shutdown();

  Engine& engine() { return *engine_; }
  PrefsStore& store() { return *store_; }
  CaptureLogSink& log() { return capture_; }
  const CommandLine& commandLine() const { return commandLine_; }
  /// The ads SDK host (exists once Start has succeeded).
  AdsHost& ads() { return *ads_; }

 private:
  int RunHeadless();
  int RunWindow();
  bool OpenWindow();
  /// Starts this run's log file in the state folder, unless this is a scenario on a private store
  /// (a test run leaves the player's folders alone). A file that cannot be written is logged, and
  /// the game goes on with the console only.
  void OpenLogFile();
  /// Builds the store, the engine and its systems, and loads the first scene.
  bool StartGame();
  /// Takes down what StartGame built, the engine first.
  void StopGame();
  /// Pumps the window's events; false once the player closed it.
  bool PumpWindow();
  /// Where the settings file lives: with a store folder named for this run (--data-dir, a
  /// scenario's own) in its "config" folder, so tests never touch the player's settings;
  /// else in $XDG_CONFIG_HOME/ringbound.
  std::filesystem::path ConfigDirectory() const;
  /// Puts the settings in force on the window (vsync) and keeps the window's placement in them:
  /// the player's fullscreen switch is saved at once, a move or resize once the window has kept
  /// still. The mode the command line opened the window in is not saved.
  void FollowSettings();
  /// Reads the settings file; the action map takes its bindings.
  void LoadSettings();
  /// Keeps the window's size and place in the settings (with the player's fullscreen choice) and
  /// saves them.
  void SaveSettings();

  CommandLine commandLine_;
  TypeRegistry registry_;
  ConsoleLogSink console_;
  CaptureLogSink capture_;
  std::shared_ptr<void> consoleToken_, captureToken_;
  std::unique_ptr<FileLogSink> logFile_;  // null until OpenLogFile, and for scenario runs
  std::shared_ptr<void> logFileToken_;    // declared after the sink: it detaches first
  std::filesystem::path dataDir_;
  std::filesystem::path contentDir_;
  std::optional<ScenarioDataDir> scratchDataDir_;  // a scenario's private store folder
  std::optional<ConfigFile> config_;
  DataDirectoryLock dataLock_;  // held until the store is closed
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<PrefsAutosave> autosave_;
  // The ads SDK and the sound outlive the engine: objects let go of them when destroyed.
  std::unique_ptr<AdsHost> ads_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameWindow> window_;  // null when headless
  std::unique_ptr<UiEventSystem> uiEvents_;
  std::unique_ptr<ParticleSimulation> particles_;
  // Only with a window: a headless run builds no frame at all.
  std::unique_ptr<AdOverlay> adOverlay_;
  std::unique_ptr<StoreNote> storeNote_;  // only with a window
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<UiFrameBuilder> worldUi_;
  std::unique_ptr<DebugViewKeys> debugViewKeys_;
  std::unique_ptr<WindowKeys> windowKeys_;
  double frameTime_ = kHeadlessFrameTime;
  bool realTime_ = false;
  std::chrono::steady_clock::time_point nextFrame_;  // when a real-time frame may start
  bool hidden_ = false;        // the window is minimised or hidden
  bool vsyncSetting_ = false;  // the setting the window was last told
  bool vsyncWaits_ = false;    // presenting waits for the display (vsync on and accepted)
  bool runFullscreen_ = false;  // the window's mode as last seen, to notice the player's switch
  static constexpr int kPlacementSettleFrames = 60;
  WindowPlacement movedPlacement_;  // where the window was last frame, while unsaved
  int placementStillFrames_ = 0;    // frames it has stayed there
  bool shutDown_ = false;
};

}  // namespace rb
