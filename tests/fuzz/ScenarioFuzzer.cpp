// Feeds each input to the scenario runner as a scenario file, on a new headless game over a
// scratch data directory (the same start a `--headless --scenario` run makes). Every command runs
// as in a real run; the only difference is a budget of frames per input, after which the game is
// asked to quit (as a player would), so `frames` and `wait` return at once from then on and one
// input cannot ask for hours of game time.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/EngineSystem.h"

#include "game/ads/AdsManager.h"

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

constexpr int kFrameBudget = 600;  // ten seconds of game time at the headless frame rate

/// Asks the game to quit once the input has run its frames. It sits in the engine's frame loop,
/// so it has to join each new engine that a `restart` makes.
class FrameBudget : public EngineSystem {
 public:
  explicit FrameBudget(Application& app) : app_(app) {}

  void Attach() { app_.engine().AddSystem(*this); }
  void Detach() { app_.engine().RemoveSystem(*this); }
  void OnFrameBegin(double) override {
    if (--left_ <= 0) app_.engine().Quit();
  }

  /// The runner's `restart`, which then puts the budget into the new engine.
  void AddRestartCommand(ScenarioRunner& runner) {
    runner.AddCommand("restart", [this](const ScenarioRunner::Words& w) -> std::string {
      if (w.size() != 1) return "usage: restart";
      if (!app_.Restart()) return "the game could not start again: " + app_.engine().failure();
      Attach();
      return "";
    });
  }

 private:
  Application& app_;
  int left_ = kFrameBudget;
};

}  // namespace
}  // namespace rb

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("rb-fuzz-" + std::to_string(::getpid()) + ".scenario");
  static const int removeAtExit = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  });
  (void)removeAtExit;
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A new run of the program starts with the ads manager's launch flow.
  rb::AdsManager::isFirstOpen = true;
  rb::CommandLine commandLine;
  commandLine.headless = true;
  commandLine.scenario = file;
  rb::Application app(commandLine);
  if (!app.Start()) return 0;
  rb::ScenarioRunner runner(app);
  rb::FrameBudget budget(app);
  budget.Attach();
  budget.AddRestartCommand(runner);
  runner.Run(file);
  budget.Detach();
  app.Shutdown();
  return 0;
}
