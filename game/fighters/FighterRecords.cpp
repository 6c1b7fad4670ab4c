#include "game/fighters/FighterRecords.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

#include "engine/assets/Template.h"

#include "fighting/FightingConfig.h"

#include "game/fighters/CharacterProperties.h"

namespace rb {
namespace {

// Reads one number of the record's entry into `out` when the template gives it; a value of the
// wrong type is named in the log and the default stays.
template <class T>
void ReadNumber(const nlohmann::json& fields, const char* key, T& out, const std::string& model) {
  if (!fields.contains(key)) return;
  const nlohmann::json& value = fields[key];
  if (!value.is_number() || (std::is_integral_v<T> && !value.is_number_integer())) {
    Log::Error("fighters",
               "FighterRecords: template '{}' gives {} as {}, not a number; it "
               "stays {}.",
               model, key, value.dump(), out);
    return;
  }
  out = value.get<T>();
}

// The record of `model`'s root, read from the file: what CopyStats carries.
std::unique_ptr<CharacterProperties> ReadRecord(const Template& model) {
  const nlohmann::json* root = model.RootObject();
  // The contains test must come before the subscript, because indexing a const json object with an
  // absent key is undefined behaviour.
  if (!root || !root->contains("components") || !(*root)["components"].is_array()) return nullptr;
  for (const nlohmann::json& component : (*root)["components"]) {
    if (!component.is_object() || component.value("type", "") != "CharacterProperties") continue;
    auto record = std::make_unique<CharacterProperties>();
    ReadNumber(component, "CharacterId", record->CharacterId, model.name());
    ReadNumber(component, "Price", record->Price, model.name());
    ReadNumber(component, "health", record->health, model.name());
    ReadNumber(component, "stamina", record->stamina, model.name());
    ReadNumber(component, "power", record->power, model.name());
    // The first matching component wins; later ones on the same root are not looked at.
    return record;
  }
  return nullptr;
}

// Records by template, read once: a template never changes. The cache does not keep a template
// alive (a restart's new engine loads new ones): an entry goes when its template has gone, and
// the address of a template that has gone may name a new one, so the weak pointer tells them
// apart.
struct CachedRecord {
  std::weak_ptr<Template> model;
  std::unique_ptr<CharacterProperties> record;
};

const CharacterProperties* RecordOf(const std::shared_ptr<Template>& model) {
  static std::map<const Template*, CachedRecord> cache;
  std::erase_if(cache, [](const auto& entry) { return entry.second.model.expired(); });
  auto found = cache.find(model.get());
  if (found == cache.end()) {
    found = cache.emplace(model.get(), CachedRecord{model, ReadRecord(*model)}).first;
  }
  return found->second.record.get();
}

}  // namespace

const CharacterProperties* FighterRecords::Find(int characterId) {
  const FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("fighters", "FighterRecords: no FightingConfig is live; fighter {} has no record.",
               characterId);
    return nullptr;
  }
  if (characterId < 0 || static_cast<size_t>(characterId) >= config->characters.size()) {
    Log::Error("fighters", "FighterRecords: no fighter record has CharacterId {}.", characterId);
    return nullptr;
  }
  const CharacterEntry& entry = config->characters[static_cast<size_t>(characterId)];
  if (!entry.model) {
    Log::Error("fighters", "FighterRecords: fighter '{}' has no model template, so no record.",
               entry.name);
    return nullptr;
  }
  const CharacterProperties* record = RecordOf(entry.model);
  if (!record) {
    Log::Error("fighters",
               "FighterRecords: the root of template '{}' carries no "
               "CharacterProperties.",
               entry.model->name());
    return nullptr;
  }
  if (record->CharacterId != characterId) {
    Log::Error("fighters",
               "FighterRecords: template '{}' gives CharacterId {}, but '{}' is "
               "roster position {}; its record is not used.",
               entry.model->name(), record->CharacterId, entry.name, characterId);
    return nullptr;
  }
  return record;
}

}  // namespace rb
