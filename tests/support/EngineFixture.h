#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/store/PrefsStore.h"

namespace rb::test {

/// A fresh engine per test: in-memory store, captured log, a private content folder, and a
/// hand-driven clock (every frame lasts `frameTime` seconds).
class EngineFixture : public ::testing::Test {
 protected:
  /// Override to register more types (the game's) before the engine starts.
  virtual void RegisterTypes(TypeRegistry& registry) { RegisterEngineTypes(registry); }

  void SetUp() override {
    // A parameterised test's name has a slash ("Name/3"), which would make a nested folder and
    // leave its parent behind at the end.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    contentDir_ = std::filesystem::temp_directory_path() /
                  ("rb-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(contentDir_);
    std::filesystem::create_directories(contentDir_ / "scenes");
    std::filesystem::create_directories(contentDir_ / "templates");
    RegisterTypes(registry_);
    store_ = PrefsStore::InMemory();
    logToken_ = Log::Attach(log_);
    Engine::Options options;
    options.contentDir = contentDir_;
    options.registry = &registry_;
    options.store = store_.get();
    engine_ = std::make_unique<Engine>(std::move(options));
  }

  void TearDown() override {
    engine_.reset();
    logToken_.reset();
    std::filesystem::remove_all(contentDir_);
  }

  /// Writes content/scenes/NAME.json.
  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(contentDir_ / "scenes" / (name + ".json")) << json;
  }
  /// Writes content/templates/NAME.json.
  void WriteTemplate(const std::string& name, const std::string& json) {
    std::ofstream(contentDir_ / "templates" / (name + ".json")) << json;
  }
  /// Writes the scene list (index → name).
  void WriteSceneList(const std::string& namesJsonArray) {
    std::ofstream(contentDir_ / "scenes" / "scenes.json")
        << "{\"scenes\": " << namesJsonArray << "}";
  }
  /// Loads a scene given as JSON text and makes it active.
  bool LoadSceneText(const std::string& json, const std::string& name = "test") {
    WriteScene(name, json);
    bool ok = engine_->scenes().LoadScene(name);
    if (engine_->time().frameCount > 0) engine_->scenes().ApplyPendingSwitch();
    return ok;
  }
  /// Runs `count` frames.
  void Frames(int count = 1) { engine_->Frames(count, frameTime); }
  /// Runs frames until `seconds` of game time have passed (rounded up to whole frames).
  void RunFor(double seconds) {
    int count = static_cast<int>(seconds / frameTime + 0.5);
    Frames(count);
  }
  GameObject* Find(const std::string& path) { return engine_->world().FindByPath(path); }

  double frameTime = 0.02;
  TypeRegistry registry_;
  std::unique_ptr<PrefsStore> store_;
  CaptureLogSink log_;
  std::shared_ptr<void> logToken_;
  std::unique_ptr<Engine> engine_;
  std::filesystem::path contentDir_;
};

}  // namespace rb::test
