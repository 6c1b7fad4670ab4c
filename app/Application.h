#pragma once
#include <filesystem>
#include <memory>

#include "CommandLine.h"
#include "assets/TypeRegistry.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "store/PrefsStore.h"

namespace rb {

/// The game program: builds the engine with every type, the player data store and the first
/// scene, then runs frames headless (or in the window) until asked to quit.
class Application {
 public:
  /// Frame duration of headless runs: 60 frames per game second.
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

  explicit Application(CommandLine commandLine);
  ~Application();

  /// Opens the store and the first scene. False (with a message printed) when that fails.
  bool Start();
  /// Runs until quit; returns the process exit code.
  int Run();
  /// Runs one headless frame.
  void StepFrame();
  /// Saves pending writes; the clean-quit path.
  void Shutdown();

  Engine& engine() { return *engine_; }
  PrefsStore& store() { return *store_; }
  CaptureLogSink& log() { return capture_; }
  const CommandLine& commandLine() const { return commandLine_; }

 private:
  int RunHeadless();

  CommandLine commandLine_;
  TypeRegistry registry_;
  ConsoleLogSink console_;
  CaptureLogSink capture_;
  std::shared_ptr<void> consoleToken_, captureToken_;
  std::filesystem::path scratchDataDir_;  // a scenario's private store folder, removed at the end
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<Engine> engine_;
  bool shutDown_ = false;
};

}  // namespace rb
