#include "Application.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "EngineTypes.h"
#include "GameTypes.h"
#include "store/DataDirectory.h"

namespace rb {

Application::Application(CommandLine commandLine) : commandLine_(std::move(commandLine)) {
  RegisterEngineTypes(registry_);
  RegisterGameTypes(registry_);
  consoleToken_ = Log::Attach(console_);
  captureToken_ = Log::Attach(capture_);
}

Application::~Application() {
  Shutdown();
  engine_.reset();
  store_.reset();
  if (!scratchDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchDataDir_, ec);
  }
}

bool Application::Start() {
  std::filesystem::path dataDir;
  if (commandLine_.dataDir) {
    dataDir = *commandLine_.dataDir;
  } else if (commandLine_.scenario) {
    // A scenario starts on an empty store of its own unless it names one, so runs repeat.
    scratchDataDir_ = std::filesystem::temp_directory_path() /
                      ("ringbound-scenario-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratchDataDir_);
    dataDir = scratchDataDir_;
  } else {
    dataDir = DefaultDataDirectory();
  }
  store_ = PrefsStore::Open(dataDir);

  Engine::Options options;
  options.contentDir = RB_CONTENT_DIR;
  options.registry = &registry_;
  options.store = store_.get();
  options.seed = commandLine_.seed;
  // Headless runs drive the wall clock with the frames so they repeat; the window follows the
  // machine's clock.
  options.clock = commandLine_.headless ? WallClock::Manual(DateTime::SystemNow()) : WallClock::System();
  engine_ = std::make_unique<Engine>(std::move(options));

  bool loaded = commandLine_.scene ? engine_->scenes().LoadScene(*commandLine_.scene)
                                   : engine_->scenes().LoadScene(0);
  if (!loaded) {
    std::fprintf(stderr, "ringbound: %s\n", engine_->failure().c_str());
    return false;
  }
  return true;
}

void Application::StepFrame() { engine_->Frame(kHeadlessFrameTime); }

void Application::Shutdown() {
  if (shutDown_ || !store_) return;
  shutDown_ = true;
  store_->Save();
}

int Application::RunHeadless() {
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  int frame = 0;
  while (!engine_->quitRequested()) {
    StepFrame();
    ++frame;
    if (commandLine_.frames && frame >= *commandLine_.frames) break;
    if (!commandLine_.frames) {
      // Without a frame budget the game plays in real time.
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

int Application::Run() {
  int code = RunHeadless();
  if (!engine_->failure().empty()) {
    std::fprintf(stderr, "ringbound: %s\n", engine_->failure().c_str());
    code = 2;
  }
  Shutdown();
  return code;
}

}  // namespace rb
