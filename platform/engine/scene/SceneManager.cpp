#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/assets/SceneFileReader.h"

namespace rb {

struct SceneManager::Pending {
  std::filesystem::path file;
  std::unique_ptr<FileReader> bytes;        // a background load's file until it is read
  std::unique_ptr<SceneFileReader> reader;  // then until it is parsed
  std::shared_ptr<JsonDocument> document;   // the parsed file while the builder reads it
  nlohmann::json parsed;  // then its value, freed a part at a time before the switch
  size_t parsedEntries = 0;  // the object entries it held
  std::unique_ptr<SceneBuilder> builder;
  std::string name;
  int index = -1;
  int handle = 0;
  bool async = false;
  bool updating = false;  // a background load's scene has begun its updates this frame

  /// Parsed, built and the parsed file freed: ready for the switch.
  bool Loaded() const {
    return !bytes && !reader && builder && builder->done() && parsed.is_null();
  }
  /// The share of the work before the switch that is done, 0..1: reading, parsing, building,
  /// then freeing the parsed file. It reads 1 only once all is done.
  float Progress() const {
    if (bytes) return 0.05f * bytes->progress();
    if (reader) return 0.05f + 0.35f * reader->progress();
    if (!builder->done()) return 0.4f + 0.55f * builder->progress();
    if (parsed.is_null()) return 1.0f;
    const size_t left = parsed["objects"].size();
    return 0.95f + 0.05f * static_cast<float>(parsedEntries - left) /
                       static_cast<float>(parsedEntries + 1);
  }
};

namespace {
SceneManager* current = nullptr;
// Object entries of the parsed file (and entries of the builder's tables) freed in a unit.
constexpr size_t kFreedPerStep = 64;
// Bytes of a background load's file read in a unit.
constexpr size_t kReadPerStep = 256 * 1024;
// The share of the work before the switch that a frame doing loading work reports at most.
constexpr float kBeforeSwitch = 0.99f;
// A request the C library serves from its large blocks, so it merges the small freed ones first.
constexpr size_t kLargeRequestBytes = 64 * 1024;
}  // namespace

SceneManager::SceneManager(World& world, AssetCache& assets, const TimeState& time,
                           FailHandler fail)
    : world_(world), assets_(assets), time_(time), fail_(std::move(fail)), loadClock_([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
  if (!current) throw std::logic_error("no Engine is running");
  return *current;
}

void SceneManager::SetCurrent(SceneManager* manager) { current = manager; }

// Maps an index to a file through scenes.json: with the list ["a", "b"], index 1 sets name to "b"
// and returns scenes/b.json under the content directory. On failure it reports the reason, returns
// nothing and leaves name untouched.
std::optional<std::filesystem::path> SceneManager::ResolveIndex(int index, std::string& name) {
  std::filesystem::path listFile = assets_.contentDir() / "scenes" / "scenes.json";
  auto doc = Read(listFile);
  if (!doc) return std::nullopt;
  const auto& root = doc->root();
  if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
    fail_(fmt::format("{}:1: expected {{\"scenes\": [names...]}}", listFile.string()));
    return std::nullopt;
  }
  const auto& scenes = root["scenes"];
  if (index < 0 || index >= static_cast<int>(scenes.size()) || !scenes[index].is_string()) {
    fail_(fmt::format("Scene index {} is not in the scene list {} ({} scenes)", index,
                      listFile.string(), scenes.size()));
    return std::nullopt;
  }
  name = scenes[index].get<std::string>();
  return assets_.contentDir() / "scenes" / (name + ".json");
}

int SceneManager::sceneCount() const {
  std::string error;
  auto doc = JsonDocument::ReadFile(assets_.contentDir() / "scenes" / "scenes.json", "", error);
  if (!doc || !doc->root().is_object() || !doc->root().contains("scenes")) return 0;
  return static_cast<int>(doc->root()["scenes"].size());
}

std::shared_ptr<const JsonDocument> SceneManager::Read(const std::filesystem::path& file) {
  std::string error;
  auto doc = JsonDocument::ReadFile(file, "Cannot open scene file " + file.string(), error);
  if (!doc) {
    fail_(error);
    return nullptr;
  }
  return std::make_shared<const JsonDocument>(std::move(*doc));
}

bool SceneManager::BeginLoad(const std::filesystem::path& file, const std::string& name, int index,
                             bool async) {
  auto pending = std::make_unique<Pending>();
  pending->file = file;
  pending->name = name;
  pending->index = index;
  pending->handle = nextSceneHandle_++;
  pending->async = async;
  if (async) {
    // Only the file is opened now; it is read and parsed in the frames that follow.
    std::string problem;
    pending->bytes = std::make_unique<FileReader>();
    switch (pending->bytes->Open(file, JsonDocument::kMaxFileBytes, problem)) {
      case FileReader::Status::Missing:
        fail_("Cannot open scene file " + file.string());
        return false;
      case FileReader::Status::Refused:
        fail_(file.string() + " " + problem);
        return false;
      case FileReader::Status::Read:
        break;
    }
    pending_ = std::move(pending);
    return true;
  }
  auto doc = Read(file);
  if (!doc) return false;
  pending->builder =
      std::make_unique<SceneBuilder>(world_, assets_, file.string(), doc, pending->handle);
  pending_ = std::move(pending);
  if (!pending_->builder->Finish()) {
    fail_(pending_->builder->error());
    pending_.reset();
    return false;
  }
  if (time_.frameCount == 0) Activate();  // the first scene starts before any frame
  return true;
}

bool SceneManager::LoadScene(int index) {
  std::string name;
  auto file = ResolveIndex(index, name);
  // A plain load has no operation. Keeping an older one would make Activate mark it done for a
  // scene it never asked for.
  operation_.reset();
  return file && BeginLoad(*file, name, index, false);
}

bool SceneManager::LoadScene(const std::string& nameOrFile) {
  std::filesystem::path file = nameOrFile;
  std::string name = file.stem().string();
  // "menu" becomes scenes/menu.json under the content directory, while a path ending in .json is
  // used as given.
  if (file.extension() != ".json") file = assets_.contentDir() / "scenes" / (nameOrFile + ".json");
  operation_.reset();
  return BeginLoad(file, name, -1, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  std::string name;
  auto file = ResolveIndex(index, name);
  if (!file || !BeginLoad(*file, name, index, true)) return nullptr;
  operation_ = std::make_shared<AsyncOperation>();
  operation_->allowSceneActivation = true;
  return operation_;
}

const AsyncOperation* SceneManager::backgroundLoad() const {
  return operation_ ? operation_.get() : startingOperation_.get();
}

bool SceneManager::StepLoad() {
  Pending& pending = *pending_;
  if (pending.bytes) {
    std::string problem;
    if (pending.bytes->Continue(kReadPerStep, problem) != FileReader::Status::Read) {
      fail_(pending.file.string() + " " + problem);
      return false;
    }
    if (pending.bytes->done()) {
      pending.reader = std::make_unique<SceneFileReader>(std::move(pending.bytes->text()));
      pending.bytes.reset();
    }
    return true;
  }
  if (pending.reader) {
    pending.reader->Step();
    if (!pending.reader->done()) return true;
    std::string error;
    std::optional<JsonDocument> doc = pending.reader->Take(error);
    pending.reader.reset();
    if (!doc) {
      fail_(pending.file.string() + ":" + error);
      return false;
    }
    pending.document = std::make_shared<JsonDocument>(std::move(*doc));
    pending.builder = std::make_unique<SceneBuilder>(world_, assets_, pending.file.string(),
                                                     pending.document, pending.handle);
    return true;
  }
  if (!pending.builder->done()) {
    if (!pending.builder->Step(1)) {
      fail_(pending.builder->error());
      return false;
    }
    if (pending.builder->done()) {
      // Built: the parsed file is freed a part at a time, not all in the frame of the switch.
      pending.builder->ReleaseDocument();
      pending.parsed = pending.document->TakeRoot();
      pending.parsedEntries = pending.parsed["objects"].size();
      pending.document.reset();
    }
    return true;
  }
  auto& entries = pending.parsed["objects"].get_ref<nlohmann::json::array_t&>();
  for (size_t i = 0; i < kFreedPerStep && !entries.empty(); ++i) entries.pop_back();
  const bool tablesLeft = pending.builder->ReleaseSome(kFreedPerStep);
  if (entries.empty() && !tablesLeft) pending.parsed = nullptr;
  // The C library sets small freed blocks aside and merges them all at the next large request;
  // making one after each part keeps each merge to that part's blocks, instead of the whole
  // file's at once in some later frame.
  void* volatile large = ::operator new(kLargeRequestBytes);
  ::operator delete(large);
  return true;
}

void SceneManager::Advance() {
  const double start = loadClock_();
  spentThisFrame_ = 0;
  if (starting_) {
    if (world_.ContinueSlicedStart(0) && world_.ContinueHeldStarts(0)) {
      // All started: the scene's first updates have this frame, without other loading work.
      world_.BeginSlicedStartUpdates();
      starting_->updating = true;
      return;
    }
    return ContinueStarting(start, kLoadSecondsPerFrame, true);
  }
  if (!pending_ || !pending_->async || !operation_) return;
  if (pending_->Loaded()) {
    // Ready: this frame does no other loading work, so the switch at its end has the budget.
    operation_->progress = 0.9f;
    return;
  }
  do {
    if (!StepLoad()) {
      operation_->failed = true;
      pending_.reset();
      return;
    }
  } while (!pending_->Loaded() && loadClock_() - start < kLoadSecondsPerFrame);
  // Loading proper ends at 0.9, reached in the frame that switches; the rest is starting.
  operation_->progress = 0.9f * std::min(pending_->Progress(), kBeforeSwitch);
  spentThisFrame_ = loadClock_() - start;
}

void SceneManager::ApplyPendingSwitch() {
  FinishStartingIfStarted(false);
  if (!pending_ || !pending_->Loaded()) return;
  if (pending_->async) {
    if (operation_ && !operation_->allowSceneActivation) return;
    // The switch starts the scene's first part; it waits for a frame without other loading work.
    if (spentThisFrame_ > 0) return;
  }
  Activate();
}

void SceneManager::Activate() {
  const double start = loadClock_();
  std::unique_ptr<Pending> pending = std::move(pending_);
  std::shared_ptr<AsyncOperation> op = std::move(operation_);
  // A scene still starting from an earlier background load goes with the old scene.
  starting_.reset();
  startingOperation_.reset();
  World& world = world_;
  world.UnloadScenes();
  world.SetCurrentScene(pending->handle);
  activeIndex_ = pending->index;
  activeName_ = pending->name;
  Log::Info(fmt::format("Scene '{}' ({}) is active", activeName_, activeIndex_));
  if (!pending->async) {
    world.StartLifecycle(pending->builder->TakeObjects());
    return FinishActivation(std::move(pending), std::move(op));
  }
  world.BeginSlicedStart(pending->builder->TakeObjects());
  starting_ = std::move(pending);
  startingOperation_ = std::move(op);
  ContinueStarting(start, kLoadSecondsPerFrame, false);
  FinishStartingIfStarted(true);
}

void SceneManager::FinishStartingIfStarted(bool atSwitch) {
  if (!starting_) return;
  // A scene woken whole in the frame of its switch is small: its Starts run at once in the next
  // frame, as after a load at once.
  const bool wokenAtSwitch = atSwitch && world_.ContinueSlicedStart(0);
  if (!wokenAtSwitch && !starting_->updating) return;
  // Every object is awake and started, and this frame ran the scene's first updates: the load
  // is done, and the Starts asked for meanwhile run in the next frame.
  world_.FinishSlicedStart();
  FinishActivation(std::move(starting_), std::move(startingOperation_));
}

void SceneManager::ContinueStarting(double start, double budget, bool startsDue) {
  bool done = false;
  do {
    done = world_.ContinueSlicedStart(kStartsPerStep) &&
           (!startsDue || world_.ContinueHeldStarts(kStartsPerStep));
    if (!starting_) return;  // a hook replaced the scene
  } while (!done && loadClock_() - start < budget);
}

void SceneManager::FinishActivation(std::unique_ptr<Pending> pending,
                                    std::shared_ptr<AsyncOperation> op) {
  if (op) {
    op->progress = 1;
    op->isDone = true;
  }
  pending.reset();
  if (onSceneActivated) onSceneActivated(activeName_);
}

}  // namespace rb
