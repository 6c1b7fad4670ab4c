/*
 * Turns the manifest's JSON into a map from model file name to entry. Load walks the 'models'
 * list, ReadEntry checks and copies one model, and Find answers from the finished map. One bad
 * model fails the whole load, so a caller gets a complete manifest or null with the error set.
 */
#include "game/effects/ModelManifest.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/assets/JsonDocument.h"

namespace rb {
namespace {

// Appends the strings of a JSON array; false when it is not an array of strings.
bool AppendNames(const nlohmann::json& list, std::vector<std::string>& out) {
  if (!list.is_array()) return false;
  for (const nlohmann::json& name : list) {
    // Names read before a bad one stay in out; Load discards the entry on failure.
    if (!name.is_string()) return false;
    out.push_back(name.get<std::string>());
  }
  return true;
}

// Reads one model's entry; what is wrong with it, or "" when nothing is.
std::string ReadEntry(const nlohmann::json& model, ModelManifest::Entry& entry) {
  // Each section is optional, and an absent one adds nothing.
  if (model.contains("slots")) {
    if (!model["slots"].is_object()) return "'slots' is not an object";
    for (const auto& [slot, pieces] : model["slots"].items()) {
      if (!AppendNames(pieces, entry.pieces)) return "slot '" + slot + "' is not a list of names";
    }
  }
  // Regions join the slot pieces in one list, so they too are hidden unless worn.
  if (model.contains("bodyRegions") && !AppendNames(model["bodyRegions"], entry.pieces)) {
    return "'bodyRegions' is not a list of names";
  }
  if (model.contains("worn") && !AppendNames(model["worn"], entry.worn)) {
    return "'worn' is not a list of names";
  }
  if (model.contains("props")) {
    if (!model["props"].is_object()) return "'props' is not an object";
    for (const auto& [prop, clip] : model["props"].items()) {
      if (!clip.is_string()) return "prop '" + prop + "' names no clip";
      // Listed as a piece so that the outfit visits it, and in propClips so that it is matched by
      // clip.
      entry.pieces.push_back(prop);
      entry.propClips[prop] = clip.get<std::string>();
    }
  }
  return "";
}

}  // namespace

std::shared_ptr<ModelManifest> ModelManifest::Load(AssetCache& cache, const std::string& name,
                                                   std::string& error) {
  const std::filesystem::path file = cache.contentDir() / name;
  auto doc = JsonDocument::ReadFile(file, "Cannot open model manifest " + file.string(), error);
  if (!doc) return nullptr;
  const nlohmann::json& root = doc->root();
  if (!root.is_object() || !root.contains("models") || !root["models"].is_array()) {
    error = file.string() + ": no 'models' list";
    return nullptr;
  }
  auto manifest = std::make_shared<ModelManifest>();
  for (size_t i = 0; i < root["models"].size(); ++i) {
    const nlohmann::json& model = root["models"][i];
    Entry entry;
    // The const operator[] needs a key that exists, so contains is tested first.
    const bool named = model.is_object() && model.contains("file") && model["file"].is_string();
    const std::string what = named ? ReadEntry(model, entry) : "no 'file'";
    if (!what.empty()) {
      // The index counts from 0: a second model without a file name reads "model 1: no 'file'".
      error = file.string() + ": model " + std::to_string(i) + ": " + what;
      return nullptr;
    }
    // A file listed twice keeps its later entry.
    manifest->entries_[model["file"].get<std::string>()] = std::move(entry);
  }
  return manifest;
}

// The pointer leads into the map, so the caller must keep the manifest alive while using it.
const ModelManifest::Entry* ModelManifest::Find(const std::string& file) const {
  auto it = entries_.find(file);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace rb
