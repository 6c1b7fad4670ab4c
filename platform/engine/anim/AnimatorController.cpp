/*
 * Builds a controller from its JSON file, using the general field codecs for the clip list and the
 * fade time. Failures that are caught here come back as null plus an error text, the form
 * AssetCache::Get stores and repeats for later requests.
 */
#include "engine/anim/AnimatorController.h"

#include <exception>

#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadContext.h"

namespace rb {

std::shared_ptr<AnimatorController> AnimatorController::Load(AssetCache& cache,
                                                             const std::string& name,
                                                             std::string& error) {
  const std::filesystem::path file = cache.contentDir() / "animators" / (name + ".json");
  auto doc = JsonDocument::ReadFile(
      file, "animation controller '" + name + "' not found (" + file.string() + ")", error);
  if (!doc) return nullptr;
  const nlohmann::json& root = doc->root();
  // Animator::Evaluate plays the first clip without checking for one, so an empty list has to fail
  // here.
  if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array() ||
      root["clips"].empty()) {
    error = file.string() + ": \"clips\" must be a list of at least one clip";
    return nullptr;
  }
  // Clip data names no component types, so an empty registry reads it.
  static const TypeRegistry kNoTypes;
  LoadContext ctx(kNoTypes, cache, file);
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = name;
  try {
    FieldCodec<std::vector<AnimationClip>>::Read(controller->clips_, root["clips"], ctx);
    // Optional: without the key the member's default of 0.3 seconds stands.
    if (root.contains("crossFade"))
      FieldCodec<float>::Read(controller->crossFade_, root["crossFade"], ctx);
  } catch (const std::exception& e) {
    // The codec's message says which item is wrong; the path in front says in which file.
    error = file.string() + ": " + e.what();
    return nullptr;
  }
  return controller;
}

}  // namespace rb
