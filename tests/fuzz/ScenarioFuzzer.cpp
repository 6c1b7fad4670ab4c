// Feeds each input to the scenario runner as a scenario file, on a new headless game over a
// scratch data directory (the same start a `--headless --scenario` run makes). Every command
// runs as it does in a real run, except that `frames` and `wait` share a budget of frames per
// input, so that one input cannot ask for hours of game time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/ads/AdsManager.h"

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioSupport.h"

namespace rb {
namespace {

constexpr int kFrameBudget = 600;  // ten seconds of game time at the headless frame rate

/// `frames` and `wait` as the runner defines them, drawing on the input's frame budget.
class CappedFrames {
 public:
  explicit CappedFrames(Application& app) : app_(app) {}

  void Install(ScenarioRunner& runner) {
    runner.AddCommand("frames", [this](const ScenarioRunner::Words& w) -> std::string {
      int n = 0;
      if (w.size() != 2 || !scenario::ParseInt(w[1], n) || n < 0) return "usage: frames N";
      return Run(n);
    });
    runner.AddCommand("wait", [this](const ScenarioRunner::Words& w) -> std::string {
      double s = 0;
      if (w.size() != 2 || !scenario::ParseDouble(w[1], s) || s < 0) return "usage: wait SECONDS";
      const double frames = std::ceil(s / app_.frameTime() - 1e-6);
      return Run(static_cast<int>(std::min<double>(frames, kFrameBudget)));
    });
  }

 private:
  std::string Run(int count) {
    const int granted = std::min(count, left_);
    left_ -= granted;
    return scenario::RunFrames(app_, granted);
  }

  Application& app_;
  int left_ = kFrameBudget;
};

}  // namespace
}  // namespace rb

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("rb-fuzz-" + std::to_string(::getpid()) + ".scenario");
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
  rb::CappedFrames frames(app);
  frames.Install(runner);
  runner.Run(file);
  app.Shutdown();
  return 0;
}
