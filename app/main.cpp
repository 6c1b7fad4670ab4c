/*
 * Chooses one kind of run from the command line and turns its outcome into the exit code. Help,
 * version, replay check and frame data finish without an Application being built; otherwise the
 * game starts, and either a scenario or the normal loop drives it. Errors in the arguments,
 * content lookup, scenario loading or start-up end with exit code 2.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BattleTools.h"
#include "app/ContentLocator.h"
#include "app/QuitSignal.h"
#include "app/ScenarioRunner.h"

int main(int argc, char** argv) {
  // Every line reaches a pipe or a log file at once, even if the run is cut short.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  rb::QuitSignal::Install();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto commandLine = rb::CommandLine::Parse(args, error);
  if (!commandLine) {
    std::fprintf(stderr, "ringbound: %s (ringbound --help lists the options)\n", error.c_str());
    return 2;
  }
  if (commandLine->help) {
    std::fputs(rb::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (commandLine->version) {
    std::puts(rb::CommandLine::VersionLine().c_str());
    return 0;
  }
  if (commandLine->replay || commandLine->frameData) {
    const auto content = rb::ContentLocator::ForThisProgram(commandLine->contentDir).Find(error);
    if (!content) {
      std::fprintf(stderr, "ringbound: %s\n", error.c_str());
      return 2;
    }
    // The replay check wins when both options are given.
    return commandLine->replay ? rb::BattleTools::CheckReplayFile(*commandLine->replay, *content)
                               : rb::BattleTools::PrintFrameData(*commandLine->frameData, *content);
  }
  // One variable that is set, even to an empty string, is enough to skip the headless fallback,
  // since getenv then returns non-null.
  if (!commandLine->headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::puts(
        "ringbound: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset); running "
        "headless.");
    commandLine->headless = true;
  }
  // A scenario is read before the game starts, so a missing or empty one is its own one-line error.
  std::optional<rb::ScenarioRunner::Script> script;
  if (commandLine->scenario) {
    script = rb::ScenarioRunner::Load(*commandLine->scenario, error);
    if (!script) {
      std::fprintf(stderr, "ringbound: %s\n", error.c_str());
      return 2;
    }
  }
  rb::Application app(*commandLine);
  if (!app.Start()) return 2;
  if (script) {
    rb::ScenarioRunner runner(app);
    // The runner's code is held across Shutdown so that it becomes the exit status.
    int code = runner.Run(*script);
    app.Shutdown();
    return code;
  }
  return app.Run();
}
