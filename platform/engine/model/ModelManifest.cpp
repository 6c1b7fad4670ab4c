/*
 * Parses the JSON manifest into one entry per model file and answers lookups by that file name.
 * Load walks the 'models' array and hands each element to ReadEntry, which fills the entry section
 * by section through the smaller readers. Those readers report trouble as false or as a text, and
 * Load puts the file and the model's index in front of it. One bad model rejects the whole
 * manifest, so half-filled entries are dropped and never reach Find.
 */
#include "engine/model/ModelManifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/assets/JsonDocument.h"

namespace rb {
namespace {

// Appends the strings of a JSON array; false when it is not an array of strings.
bool AppendNames(const nlohmann::json& list, std::vector<std::string>& out) {
  if (!list.is_array()) return false;
  for (const nlohmann::json& name : list) {
    // Names before the bad element stay in the list, so a caller must give up on the whole entry
    // when this returns false.
    if (!name.is_string()) return false;
    out.push_back(name.get<std::string>());
  }
  return true;
}

// Reads a JSON object of string lists into `out`; false when it is not one.
bool ReadLists(const nlohmann::json& object, std::map<std::string, std::vector<std::string>>& out) {
  if (!object.is_object()) return false;
  for (const auto& [key, names] : object.items()) {
    if (!AppendNames(names, out[key])) return false;
  }
  return true;
}

// Reads a fighter's moves; what is wrong with them, or "" when nothing is.
std::string ReadMoves(const nlohmann::json& moves, ModelManifest::Entry& entry) {
  if (!moves.is_object()) return "'moves' is not an object";
  for (const auto& item : moves.items()) {
    const std::string& name = item.key();
    const nlohmann::json& move = item.value();
    // The order of the tests matters: a const JSON value may only be indexed with a key that
    // exists, so contains comes before the lookup.
    if (!move.is_object() || !move.contains("clip") || !move["clip"].is_string()) {
      return "move '" + name + "' names no clip";
    }
    ModelManifest::MoveClip clip{move["clip"].get<std::string>()};
    const char* times[] = {"activeStart", "activeEnd", "end"};
    const size_t given = static_cast<size_t>(std::ranges::count_if(
        times, [&](const char* time) { return move.contains(time) && move[time].is_number(); }));
    // The times come all together or not at all. With none the clip stays untimed; activeStart and
    // end without activeEnd count 2 and are refused. A time that is not a number is not counted.
    if (given != 0 && given != 3) return "move '" + name + "' lacks one of its times";
    if (given == 3) {
      clip.timed = true;
      clip.activeStart = move["activeStart"].get<float>();
      clip.activeEnd = move["activeEnd"].get<float>();
      clip.end = move["end"].get<float>();
      // Equal times pass, so a phase may have no length: 0.2, 0.2, 0.5 is accepted, while 0.4,
      // 0.3, 0.5 fails because the active part would end before it starts.
      if (!(clip.activeStart >= 0 && clip.activeStart <= clip.activeEnd &&
            clip.activeEnd <= clip.end)) {
        return "move '" + name + "' has its times out of order";
      }
    }
    entry.moves[name] = std::move(clip);
  }
  return "";
}

// Reads one model's entry; what is wrong with it, or "" when nothing is.
std::string ReadEntry(const nlohmann::json& model, ModelManifest::Entry& entry) {
  if (model.contains("slots")) {
    if (!model["slots"].is_object()) return "'slots' is not an object";
    for (const auto& [slot, pieces] : model["slots"].items()) {
      if (!AppendNames(pieces, entry.slots[slot])) {
        return "slot '" + slot + "' is not a list of names";
      }
      // Slot pieces also go into the flat list of everything that can be shown or hidden; body
      // regions and props are appended to the same list further down. Nothing removes duplicates,
      // so a name given in two places appears twice.
      entry.pieces.insert(entry.pieces.end(), entry.slots[slot].begin(), entry.slots[slot].end());
    }
  }
  if (model.contains("covers") && !ReadLists(model["covers"], entry.covers)) {
    return "'covers' is not an object of name lists";
  }
  if (model.contains("moves")) {
    if (std::string what = ReadMoves(model["moves"], entry); !what.empty()) return what;
  }
  if (model.contains("battleClips")) {
    if (!model["battleClips"].is_object()) return "'battleClips' is not an object";
    for (const auto& [pose, clip] : model["battleClips"].items()) {
      if (!clip.is_string()) return "battle clip '" + pose + "' names no clip";
      entry.battleClips[pose] = clip.get<std::string>();
    }
  }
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
    // Tested first because ReadEntry expects an object, and the key at the end of the loop needs
    // 'file' to be a string.
    const bool named = model.is_object() && model.contains("file") && model["file"].is_string();
    const std::string what = named ? ReadEntry(model, entry) : "no 'file'";
    if (!what.empty()) {
      error = file.string() + ": model " + std::to_string(i) + ": " + what;
      return nullptr;
    }
    // A later model with the same 'file' replaces the earlier entry; the two are not merged.
    manifest->entries_[model["file"].get<std::string>()] = std::move(entry);
  }
  return manifest;
}

// The pointer leads into the manifest's own map, which is not changed after Load, so it holds for
// as long as the manifest lives.
const ModelManifest::Entry* ModelManifest::Find(const std::string& file) const {
  auto it = entries_.find(file);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace rb
