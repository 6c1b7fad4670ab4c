#include "SceneManager.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "../assets/JsonDocument.h"
#include "../assets/SceneBuilder.h"
#include "../core/Engine.h"
#include "../core/Log.h"

namespace rb {

struct SceneManager::Pending {
  std::unique_ptr<SceneBuilder> builder;
  std::string name;
  int index = -1;
  int handle = 0;
  bool async = false;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

std::optional<std::filesystem::path> SceneManager::ResolveIndex(int index, std::string& name) {
  std::filesystem::path listFile = engine_.assets().contentDir() / "scenes" / "scenes.json";
  auto doc = Read(listFile);
  if (!doc) return std::nullopt;
  const auto& root = doc->root();
  if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
    engine_.Fail(fmt::format("{}:1: expected {{\"scenes\": [names...]}}", listFile.string()));
    return std::nullopt;
  }
  const auto& scenes = root["scenes"];
  if (index < 0 || index >= static_cast<int>(scenes.size()) || !scenes[index].is_string()) {
    engine_.Fail(fmt::format("Scene index {} is not in the scene list {} ({} scenes)", index,
                             listFile.string(), scenes.size()));
    return std::nullopt;
  }
  name = scenes[index].get<std::string>();
  return engine_.assets().contentDir() / "scenes" / (name + ".json");
}

int SceneManager::sceneCount() const {
  std::ifstream in(engine_.assets().contentDir() / "scenes" / "scenes.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto doc = JsonDocument::Parse(text.str(), error);
  if (!doc || !doc->root().is_object() || !doc->root().contains("scenes")) return 0;
  return static_cast<int>(doc->root()["scenes"].size());
}

std::shared_ptr<const JsonDocument> SceneManager::Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    engine_.Fail("Cannot open scene file " + file.string());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto doc = JsonDocument::Parse(text.str(), error);
  if (!doc) {
    engine_.Fail(file.string() + ":" + error);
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
  pending_->builder = std::make_unique<SceneBuilder>(engine_.world(), engine_.assets(), file.string(),
                                                     doc, pending_->handle);
  if (async) return true;
  if (!pending_->builder->Finish()) {
    engine_.Fail(pending_->builder->error());
    pending_.reset();
    return false;
  }
  if (engine_.time().frameCount == 0) Activate();  // the first scene starts before any frame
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
  if (file.extension() != ".json") file = engine_.assets().contentDir() / "scenes" / (nameOrFile + ".json");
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
  if (!builder.Step(kObjectsPerFrame)) {
    operation_->failed = true;
    engine_.Fail(builder.error());
    pending_.reset();
    return;
  }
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
  World& world = engine_.world();
  std::vector<Ref<GameObject>> doomed;
  for (GameObject* root : world.Roots()) {
    if (root->scene() != World::kPersistentScene) doomed.emplace_back(root);
  }
  for (auto& ref : doomed) {
    if (GameObject* go = ref.get()) world.DestroyImmediate(*go);
  }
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
