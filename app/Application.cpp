#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/backends/null/NullAudioDevice.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlWavLoader.h"
#include "engine/render/Texture.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/DataDirectoryLock.h"

#include "ads/AdsProfile.h"
#include "fighting/BattleInterface.h"
#include "fighting/BattleSession.h"
#include "fighting/Controls.h"
#include "fighting/FightingFramework.h"
#include "fighting/FightingTypes.h"
#include "vcam/VcamTypes.h"

#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/core/AdaptQuality.h"

#include "app/ContentLocator.h"
#include "app/GameWindow.h"
#include "app/QuitSignal.h"
#include "app/StoreNote.h"

namespace rb {

Application::Application(CommandLine commandLine) : commandLine_(std::move(commandLine)) {
  // Each layer registers its own classes, lower layers first.
  RegisterEngineTypes(registry_);
  RegisterVcamTypes(registry_);
  RegisterFightingTypes(registry_);
  RegisterGameTypes(registry_);
  Log::SetLevel(commandLine_.logLevel);
  consoleToken_ = Log::Attach(console_);
  captureToken_ = Log::Attach(capture_);
}

Application::~Application() {
  Shutdown();
  StopGame();
  if (config_ && ConfigFile::Current() == &*config_) ConfigFile::SetCurrent(nullptr);
}

bool Application::Start() {
  std::string contentError;
  std::optional<std::filesystem::path> contentDir =
      ContentLocator::ForThisProgram(commandLine_.contentDir).Find(contentError);
  if (!contentDir) {
    std::fprintf(stderr, "ringbound: %s\n", contentError.c_str());
    return false;
  }
  contentDir_ = *contentDir;

  if (!AdsProfile::Named(commandLine_.adsProfile)) {
    std::string names;
    for (std::string_view name : AdsProfile::Names()) {
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
    std::fprintf(stderr, "ringbound: unknown ads profile '%s' (known profiles: %s)\n",
                 commandLine_.adsProfile.c_str(), names.c_str());
    return false;
  }

  if (commandLine_.dataDir) {
    dataDir_ = *commandLine_.dataDir;
  } else if (commandLine_.scenario) {
    // A scenario starts on an empty store of its own unless it names one, so runs repeat.
    std::string error;
    scratchDataDir_ = ScenarioDataDir::Create(error);
    if (!scratchDataDir_) {
      std::fprintf(stderr, "ringbound: %s\n", error.c_str());
      return false;
    }
    dataDir_ = scratchDataDir_->path();
  } else {
    dataDir_ = DefaultDataDirectory();
  }
  // One running game per data directory: a second one would fight over the store and lose saves.
  dataLock_ = DataDirectoryLock::Acquire(dataDir_);
  if (dataLock_.state() == DataDirectoryLock::State::InUse) {
    std::fprintf(stderr, "ringbound: %s; quit it first, or pass --data-dir with another folder\n",
                 dataLock_.problem().c_str());
    return false;
  }
  // After the lock: a second game refused on this folder leaves the running one's log as it is.
  OpenLogFile();
  Log::Debug("content", "reading content from {}", contentDir_.string());

  config_.emplace(ConfigDirectory());
  ConfigFile::SetCurrent(&*config_);
  LoadSettings();

  if (!commandLine_.headless && !OpenWindow()) {
    std::puts("ringbound: the window could not be opened; running headless.");
    commandLine_.headless = true;
  }
  return StartGame();
}

bool Application::Restart() {
  Shutdown();
  StopGame();
  shutDown_ = false;
  // A new run of the program: the ads manager's launch flow (listening for the foreground
  // report that shows the first app-open ad) happens again.
  AdsManager::isFirstOpen = true;
  // The settings file is read again, as a new run would (the window stays open as it is).
  LoadSettings();
  return StartGame();
}

void Application::LoadSettings() {
  config_->Load();
  ControlBindings::Active() = ControlBindings::FromJson(config_->values().bindings);
}

bool Application::StartGame() {
  store_ = PrefsStore::Open(dataDir_);
  Engine::Options options;
  options.contentDir = contentDir_;
  options.registry = &registry_;
  options.store = store_.get();
  options.seed = commandLine_.seed;
  options.cacheDir = DefaultCacheDirectory() / "navmesh";
  // Headless runs drive the wall clock with the frames so they repeat; the window follows the
  // machine's clock.
  options.clock =
      commandLine_.headless ? WallClock::Manual(DateTime::SystemNow()) : WallClock::System();
  engine_ = std::make_unique<Engine>(std::move(options));
  // They also load in the background frame for frame alike on any machine: a load does all it can
  // in each frame instead of stopping at the frame budget (kept for the window's frame rate),
  // which a slower build would reach in other frames.
  if (commandLine_.headless) engine_->scenes().SetLoadClock([] { return 0.0; });
  autosave_ = std::make_unique<PrefsAutosave>(*store_);
  engine_->AddSystem(*autosave_);
  if (commandLine_.quality) engine_->quality().Set(*commandLine_.quality, true);
  // A level chosen on the command line holds for the run: the adaptive quality stays out of it.
  AdaptQuality::adaptive = !commandLine_.quality.has_value();
  BattleSession::RecordReplaysTo(commandLine_.recordReplay.value_or(std::filesystem::path()));
  ads_ =
      std::make_unique<AdsHost>(*AdsProfile::Named(commandLine_.adsProfile), engine_->mainThread());
  // Headless runs have no player: a shown ad closes by itself when its countdown ends (scenarios
  // can close it earlier). In the window the player closes it on the overlay.
  ads_->sdk().SetAutoClose(!window_);
  engine_->AddSystem(*ads_);
  audio_ =
      std::make_unique<AudioSystem>(window_ || commandLine_.sound ? &SdlAudioDevice::OpenOrNull
                                                                  : &NullAudioDevice::Open);
  AudioClip::SetFileDecoder(&SdlWavLoader::Load);
  engine_->AddSystem(*audio_);
  ControlBindings::Active().Install();
  uiEvents_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
  particles_ = std::make_unique<ParticleSimulation>(engine_->context());
  if (window_) {
    sceneRenderer_ =
        std::make_unique<SceneRenderer>(engine_->context(), engine_->assets(), *window_);
    worldUi_ = std::make_unique<UiFrameBuilder>(engine_->world(), sceneRenderer_->assets(),
                                                uiEvents_.get());
    sceneRenderer_->AddOverlay(*worldUi_);
    // The window's own keys come before the ad overlay, which uses up the input while an ad
    // shows: F12 still takes a screenshot of the ad.
    windowKeys_ = std::make_unique<WindowKeys>(
        engine_->input(), *config_, [this](const std::filesystem::path& file, std::string& error) {
          return WriteScreenshot(file, error);
        });
    windowKeys_->folder = ScreenshotDirectory();
    engine_->AddSystem(*windowKeys_);
    adOverlay_ = std::make_unique<AdOverlay>(ads_->sdk(), engine_->input(), *uiEvents_);
    engine_->AddSystem(*adOverlay_);
    sceneRenderer_->AddOverlay(*adOverlay_);
    debugViewKeys_ = std::make_unique<DebugViewKeys>(engine_->input(), engine_->debugLines());
    engine_->AddSystem(*debugViewKeys_);
    sceneRenderer_->AddOverlay(*windowKeys_);
    storeNote_ = std::make_unique<StoreNote>(*store_);
    engine_->AddSystem(*storeNote_);
    sceneRenderer_->AddOverlay(*storeNote_);
  }
  engine_->AddSystem(*uiEvents_);
  engine_->AddSystem(*particles_);
  if (sceneRenderer_) engine_->AddSystem(*sceneRenderer_);

  AdsManager::startedOnChosenScene = commandLine_.scene.has_value();
  bool loaded = commandLine_.scene ? engine_->scenes().LoadScene(*commandLine_.scene)
                                   : engine_->scenes().LoadScene(0);
  // A failed load has logged its one error line already.
  return loaded;
}

void Application::StopGame() {
  engine_.reset();
  autosave_.reset();
  // A run that played no sound at all (a scene that could not load) has nothing to report.
  if (audio_ && audio_->mixer().FramesMixed() > 0) {
    const AudioMixer& mixer = audio_->mixer();
    Log::Info("audio", "output: {} frames mixed ({:.1f} s), {} music underruns",
              mixer.FramesMixed(),
              static_cast<double>(mixer.FramesMixed()) / AudioClip::kSampleRate,
              mixer.MusicUnderruns());
  }
  // After the engine: the ads manager and the audio sources let go of these when destroyed.
  audio_.reset();
  ads_.reset();
  store_.reset();
  worldUi_.reset();
  sceneRenderer_.reset();
  debugViewKeys_.reset();
  windowKeys_.reset();
  adOverlay_.reset();
  storeNote_.reset();
  uiEvents_.reset();
}

void Application::OpenLogFile() {
  if (scratchDataDir_) return;
  const std::filesystem::path file = DefaultStateDirectory() / kLogFileName;
  std::string error;
  logFile_ = FileLogSink::OpenRotated(file, kKeptOldLogs, error);
  if (!logFile_) {
    Log::Warning("log", "{}; logging to the console only", error);
    return;
  }
  // The file starts with the version that wrote it; the console is left as it was.
  logFile_->Write(LogLevel::Info, "", CommandLine::VersionLine());
  logFileToken_ = Log::Attach(*logFile_);
}

std::filesystem::path Application::ConfigDirectory() const {
  if (commandLine_.dataDir || scratchDataDir_) return dataDir_ / "config";
  return DefaultConfigDirectory();
}

bool Application::OpenWindow() {
  const ConfigValues& settings = config_->values();
  WindowOptions options;
  options.title = "Ringbound";
  options.width = settings.window.width;
  options.height = settings.window.height;
  options.x = settings.window.x;
  options.y = settings.window.y;
  options.fullscreen = commandLine_.fullscreen.value_or(settings.window.fullscreen);
  options.vsync = settings.vsync;
  window_ = GameWindow::Open(options);
  if (!window_) return false;
  // The icon travels with the content, so the window finds it wherever the game is installed.
  if (auto icon = Texture::Load((contentDir_ / kWindowIcon).string())) window_->SetIcon(*icon);
  vsyncSetting_ = settings.vsync;
  vsyncWaits_ = window_->SetVsync(settings.vsync) && settings.vsync;
  runFullscreen_ = window_->Placement().fullscreen;
  return true;
}

std::optional<WindowPlacement> Application::windowPlacement() const {
  if (!window_) return std::nullopt;
  return window_->Placement();
}

void Application::FollowSettings() {
  if (!window_ || !config_) return;
  ConfigValues& settings = config_->values();
  if (settings.vsync != vsyncSetting_) {
    vsyncSetting_ = settings.vsync;
    vsyncWaits_ = window_->SetVsync(settings.vsync) && settings.vsync;
  }
  WindowPlacement placement = window_->Placement();
  if (placement.fullscreen != runFullscreen_) {
    // The player switched (F11 or the settings screen): that choice holds for later runs too.
    runFullscreen_ = placement.fullscreen;
    settings.window.fullscreen = placement.fullscreen;
    SaveSettings();
    return;
  }
  // Compared as it would be saved: --fullscreen or --windowed hold for this run only.
  placement.fullscreen = settings.window.fullscreen;
  // A moved or resized window is written once it has kept still for kPlacementSettleFrames, so
  // its place survives a crash as well as a quit, without a write for every frame of a drag.
  if (placement == settings.window || placement != movedPlacement_) {
    movedPlacement_ = placement;
    placementStillFrames_ = 0;
  } else if (++placementStillFrames_ >= kPlacementSettleFrames) {
    SaveSettings();
  }
}

void Application::SaveSettings() {
  if (!config_) return;
  if (window_) {
    WindowPlacement& kept = config_->values().window;
    const bool chosenFullscreen = kept.fullscreen;  // not this run's --fullscreen / --windowed
    kept = window_->Placement();
    kept.fullscreen = chosenFullscreen;
  }
  config_->Save();
}

bool Application::PumpWindow() {
  GameWindow::Listener listener;
  listener.text = [this](const std::string& typed) { uiEvents_->TypeText(typed); };
  listener.focus = [this](bool focused) { ReportFocus(focused); };
  listener.visibility = [this](bool visible) { ReportVisibility(visible); };
  return window_->PumpEvents(engine_->input(), listener);
}

void Application::ReportFocus(bool focused) {
  if (focused) return;
  if (autosave_) autosave_->Flush();  // the player may not come back: keep what was done
  // The framework pauses only a battle that runs; the player did not ask, so no ad comes with it.
  if (FightingFramework* framework = FightingFramework::Current()) framework->AutoPause();
}

void Application::ReportVisibility(bool visible) {
  hidden_ = !visible;
  if (!visible && autosave_) autosave_->Flush();
  if (!ads_) return;
  if (visible) {
    ads_->ReportForeground();
  } else {
    ads_->ReportBackground();
  }
}

void Application::SetFrameTime(double seconds) { frameTime_ = seconds; }

void Application::SetRealTime(bool on) {
  realTime_ = on;
  nextFrame_ = std::chrono::steady_clock::now();
}

void Application::StepFrame() {
  if ((window_ && !PumpWindow()) || QuitSignal::Raised()) engine_->Quit();
  FollowSettings();
  engine_->Frame(frameTime_);
  if (realTime_) {
    nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameTime_));
    std::this_thread::sleep_until(nextFrame_);
  }
}

bool Application::WriteScreenshot(const std::filesystem::path& file, std::string& error) {
  if (!window_) {
    error = "no window to take a screenshot of (this run is headless)";
    return false;
  }
  if (window_->framesPresented() == 0) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (!window_->WriteScreenshot(file.string())) {
    error = "the screenshot could not be written to " + file.string();
    return false;
  }
  return true;
}

void Application::Shutdown() {
  if (shutDown_ || !store_) return;
  shutDown_ = true;
  if (!store_->Save()) {
    Log::Error("Prefs: the game quits with progress that could not be saved; it is lost");
  }
  SaveSettings();
}

int Application::RunHeadless() {
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  int frame = 0;
  while (!engine_->quitRequested() && !QuitSignal::Raised()) {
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

int Application::RunWindow() {
  using Clock = std::chrono::steady_clock;
  // A screenshot run steps fixed frames so that the same command draws the same picture.
  const bool fixedStep = commandLine_.screenshot.has_value();
  const int lastFrame = commandLine_.frames.value_or(fixedStep ? 1 : 0);
  auto last = Clock::now();
  auto next = last;
  int frame = 0;
  while (!engine_->quitRequested() && !QuitSignal::Raised()) {
    if (!PumpWindow()) {
      engine_->Quit();
      break;
    }
    FollowSettings();
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    engine_->Frame(fixedStep ? kHeadlessFrameTime : std::clamp(elapsed, 0.0, kMaxFrameTime));
    ++frame;
    if (lastFrame > 0 && frame >= lastFrame) break;
    // Without vsync the loop paces itself instead of spinning; out of sight it slows down.
    if (!fixedStep && (hidden_ || !vsyncWaits_)) {
      const double rate = hidden_ ? kHiddenFrameRate : kShownFrameRate;
      next = std::max(next + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / rate)),
                      now);
      std::this_thread::sleep_until(next);
    }
  }
  if (commandLine_.screenshot) {
    std::string error;
    if (!WriteScreenshot(*commandLine_.screenshot, error)) {
      std::fprintf(stderr, "ringbound: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

int Application::Run() {
  if (commandLine_.screenshot && !window_) {
    std::fprintf(stderr, "ringbound: --screenshot needs a window; this run is headless\n");
    return 2;
  }
  int code = window_ ? RunWindow() : RunHeadless();
  if (QuitSignal::Raised()) code = QuitSignal::ExitCode();
  if (!engine_->failure().empty()) code = 2;  // its error line is in the log already
  Shutdown();
  return code;
}

}  // namespace rb
