#include "engine/scene/SceneManager.h"

#include <chrono>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneBuilder.h"

namespace rb {

struct SceneManager::Pending {
  std::unique_ptr<SceneBuilder> builder;
  std::string name;
  int index = -1;
  int handle = 0;
  bool async = false;
};

namespace {
SceneManager* current = nullptr;
}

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
  auto doc = Read(file);
  if (!doc) return false;
  pending_ = std::make_unique<Pending>();
  pending_->name = name;
  pending_->index = index;
  pending_->handle = nextSceneHandle_++;
  pending_->async = async;
  pending_->builder =
      std::make_unique<SceneBuilder>(world_, assets_, file.string(), doc, pending_->handle);
  if (async) return true;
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
  operation_.reset();
  return file && BeginLoad(*file, name, index, false);
}

bool SceneManager::LoadScene(const std::string& nameOrFile) {
  std::filesystem::path file = nameOrFile;
  std::string name = file.stem().string();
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

void SceneManager::Advance() {
  if (!pending_ || !pending_->async || !operation_) return;
  SceneBuilder& builder = *pending_->builder;
  if (builder.done()) return;
  const double start = loadClock_();
  do {
    if (!builder.Step(1)) {
      operation_->failed = true;
      fail_(builder.error());
      pending_.reset();
      return;
    }
  } while (!builder.done() && loadClock_() - start < kLoadSecondsPerFrame);
  // Loading proper ends at 0.9; the rest is activation.
  operation_->progress = 0.9f * builder.progress();
}

void SceneManager::ApplyPendingSwitch() {
  if (!pending_ || !pending_->builder->done()) return;
  if (pending_->async && operation_ && !operation_->allowSceneActivation) return;
  Activate();
}

void SceneManager::Activate() {
  std::unique_ptr<Pending> pending = std::move(pending_);
  World& world = world_;
  world.UnloadScenes();
  world.SetCurrentScene(pending->handle);
  activeIndex_ = pending->index;
  activeName_ = pending->name;
  std::shared_ptr<AsyncOperation> op = std::move(operation_);
  Log::Info(fmt::format("Scene '{}' ({}) is active", activeName_, activeIndex_));
  world.StartLifecycle(pending->builder->TakeObjects());
  if (op) {
    op->progress = 1;
    op->isDone = true;
  }
  if (onSceneActivated) onSceneActivated(activeName_);
}

}  // namespace rb
