// Feeds each input to the scene loader as a scene file, then as a template, on an engine that
// knows every engine, camera and game type. A load that fails must leave the world as it was;
// a load that succeeds runs a few frames, so the game's behaviours see the loaded values. First
// the background load's reader, which parses a scene an entry at a time, must read each input
// exactly as a parse of the whole text does: the same document, or the same error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneFileReader.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/store/PrefsStore.h"

#include "fighting/FightingTypes.h"
#include "vcam/VcamTypes.h"

#include "game/GameTypes.h"

namespace rb {
namespace {

constexpr int kFramesAfterLoad = 3;
constexpr double kFrameTime = 1.0 / 60.0;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "scene fuzzer: %s\n", what.c_str());
  std::abort();
}

/// The process-wide engine. It is kept from one input to the next while it runs; a failed load
/// ends its run (as it ends the game), so the next input gets a new one.
class SceneHarness {
 public:
  SceneHarness()
      : dir_(std::filesystem::temp_directory_path() /
             ("rb-fuzz-scene-" + std::to_string(::getpid()))),
        sceneFile_(dir_ / "fuzz.json") {
    std::filesystem::create_directories(dir_);
    RegisterEngineTypes(registry_);
    RegisterVcamTypes(registry_);
    RegisterFightingTypes(registry_);
    RegisterGameTypes(registry_);
    store_ = PrefsStore::InMemory();
  }

  void Run(const std::string& text) {
    CheckReaderMatchesParse(text);
    if (!engine_ || !engine_->failure().empty()) Restart();
    LoadAsScene(text);
    if (engine_->failure().empty()) LoadAsTemplate(text);
    // Every object goes, kept-across-loads ones too, so no input sees what an earlier one built.
    engine_->world().DestroyAll();
  }

  void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  void Restart() {
    engine_.reset();
    Engine::Options options;
    options.contentDir = RB_CONTENT_DIR;
    options.registry = &registry_;
    options.store = store_.get();
    engine_ = std::make_unique<Engine>(std::move(options));
  }

  static void CheckReaderMatchesParse(const std::string& text) {
    std::string wholeError;
    const std::optional<JsonDocument> whole = JsonDocument::Parse(text, wholeError);
    SceneFileReader reader(text);
    while (!reader.done()) reader.Step();
    std::string partsError;
    const std::optional<JsonDocument> parts = reader.Take(partsError);
    if (whole.has_value() != parts.has_value()) {
      Broken("the reader and the whole parse disagree on whether the text parses");
    }
    if (whole && whole->root() != parts->root()) Broken("the reader read another document");
    if (!whole && wholeError != partsError) {
      Broken("the reader's error '" + partsError + "' is not the parse's '" + wholeError + "'");
    }
  }

  void LoadAsScene(const std::string& text) {
    std::ofstream(sceneFile_, std::ios::binary | std::ios::trunc) << text;
    World& world = engine_->world();
    const size_t before = world.objectCount();
    if (!engine_->scenes().LoadScene(sceneFile_.string())) {
      if (engine_->failure().empty()) Broken("a failed scene load gave no message");
      if (world.objectCount() != before) Broken("a failed scene load left objects behind");
      return;
    }
    if (engine_->time().frameCount > 0) engine_->scenes().ApplyPendingSwitch();
    engine_->Frames(kFramesAfterLoad, kFrameTime);
  }

  void LoadAsTemplate(const std::string& text) {
    std::string error;
    auto fragment = Template::FromText("fuzz", text, error);
    if (!fragment) {
      if (error.empty()) Broken("a template that failed to parse gave no message");
      return;
    }
    World& world = engine_->world();
    const size_t before = world.objectCount();
    GameObject* root =
        fragment->Instantiate(world, engine_->assets(), Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
    if (!root) {
      if (world.objectCount() != before) Broken("a failed instantiate left objects behind");
      return;
    }
    engine_->Frames(1, kFrameTime);
  }

  std::filesystem::path dir_;
  std::filesystem::path sceneFile_;
  TypeRegistry registry_;
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace
}  // namespace rb

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: the engine outlives every input, and exit order does not matter. Only its
  // scratch folder goes at exit (fork mode starts many processes).
  static rb::SceneHarness& harness = *new rb::SceneHarness;
  static const int removeAtExit = std::atexit([] { harness.RemoveScratch(); });
  (void)removeAtExit;
  harness.Run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
