/*
 * Loads the fighting settings from scene JSON, checks them and hands them out through one live
 * instance. The two codecs build a roster or stage entry key by key in a local copy and replace
 * the caller's entry only once it has passed, so a FieldError leaves the target as it was. Awake
 * claims the static pointer that Current returns and OnDestroy releases it. The lookups return
 * pointers into the config's own vectors, which stop being valid when those vectors reallocate.
 */
#include "fighting/FightingConfig.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace rb {
namespace {

// Not owned: it is null until the first config wakes and again after the live one is destroyed.
FightingConfig* live = nullptr;

template <class T>
void ReadKey(T& out, const std::string& key, const nlohmann::json& value, LoadContext& ctx) {
  // Puts the field's name before the codec's message, so a bad life value reads as "lifePoints: "
  // and then the cause. Other exception types pass through unchanged.
  try {
    FieldCodec<T>::Read(out, value, ctx);
  } catch (const FieldError& e) {
    throw FieldError(key + ": " + e.what());
  }
}

}  // namespace

void FieldCodec<CharacterEntry>::Read(CharacterEntry& out, const nlohmann::json& v,
                                      LoadContext& ctx) {
  if (!v.is_object()) throw FieldError("wrong type (expected {\"name\": ..., ...})");
  // Absent keys keep the struct's defaults, such as 1000 life and 100 gauge, not the values `out`
  // held before.
  CharacterEntry entry;
  for (auto& [key, value] : v.items()) {
    if (key == "name") {
      ReadKey(entry.name, key, value, ctx);
    } else if (key == "portrait") {
      ReadKey(entry.portrait, key, value, ctx);
    } else if (key == "color") {
      ReadKey(entry.color, key, value, ctx);
    } else if (key == "model") {
      ReadKey(entry.model, key, value, ctx);
    } else if (key == "lifePoints") {
      ReadKey(entry.lifePoints, key, value, ctx);
    } else if (key == "maxGaugePoints") {
      ReadKey(entry.maxGaugePoints, key, value, ctx);
    } else {
      // A misspelt key fails the whole entry instead of silently leaving a default in place.
      throw FieldError(key + ": unknown field");
    }
  }
  // Checked after the loop, on the finished entry, because keys are optional. The lowest accepted
  // values are 1 life and 0 gauge.
  if (entry.lifePoints <= 0) throw FieldError("lifePoints: must be more than 0");
  if (entry.maxGaugePoints < 0) throw FieldError("maxGaugePoints: must be 0 or more");
  out = std::move(entry);
}

std::string FieldCodec<CharacterEntry>::Text(const CharacterEntry& c) {
  return c.name + " (" + FieldCodec<std::shared_ptr<Template>>::Text(c.model) + ", " +
         std::to_string(c.lifePoints) + " life, " + std::to_string(c.maxGaugePoints) + " gauge)";
}

void FieldCodec<StageEntry>::Read(StageEntry& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object()) throw FieldError("wrong type (expected {\"name\": ..., ...})");
  StageEntry entry;
  for (auto& [key, value] : v.items()) {
    if (key == "name") {
      ReadKey(entry.name, key, value, ctx);
    } else if (key == "stageTemplate") {
      ReadKey(entry.stageTemplate, key, value, ctx);
    } else if (key == "stageObject") {
      ReadKey(entry.stageObject, key, value, ctx);
    } else {
      throw FieldError(key + ": unknown field");
    }
  }
  out = std::move(entry);
}

std::string FieldCodec<StageEntry>::Text(const StageEntry& s) {
  return s.name + " (" + FieldCodec<std::shared_ptr<Template>>::Text(s.stageTemplate) + ", " +
         FieldCodec<Ref<GameObject>>::Text(s.stageObject) + ")";
}

void FightingConfig::Register(TypeRegistry& r) {
  r.Register<FightingConfig>("FightingConfig")
      .Field("characters", &FightingConfig::characters)
      .Field("stages", &FightingConfig::stages)
      .Field("selectedStage", &FightingConfig::selectedStage)
      .Field("player1Character", &FightingConfig::player1Character)
      .Field("player2Character", &FightingConfig::player2Character)
      .Field("player1Choice", &FightingConfig::player1Choice)
      .Field("player2Choice", &FightingConfig::player2Choice)
      .Field("player2IsCpu", &FightingConfig::player2IsCpu)
      .Field("roundTimer", &FightingConfig::roundTimer)
      .Field("totalRounds", &FightingConfig::totalRounds)
      .Field("screenFadeDuration", &FightingConfig::screenFadeDuration)
      .Field("cpuDifficulty", &FightingConfig::cpuDifficulty)
      .Field("mode", &FightingConfig::mode)
      .Field("freezeCamera", &FightingConfig::freezeCamera)
      .Field("showBoxes", &FightingConfig::showBoxes)
      .Field("storyModeCharacters", &FightingConfig::storyModeCharacters)
      .Field("versusModeCharacters", &FightingConfig::versusModeCharacters)
      .Field("trainingModeCharacters", &FightingConfig::trainingModeCharacters);
}

void FightingConfig::Awake() {
  if (live && live != this) {
    Log::Error("fighting", "a second FightingConfig on '{}' is ignored; '{}' stays in force",
               gameObject().name(), live->gameObject().name());
    return;
  }
  live = this;
}

void FightingConfig::OnDestroy() {
  // A refused second config must not clear the pointer to the one in force when it is destroyed.
  if (live == this) live = nullptr;
}

FightingConfig* FightingConfig::Current() { return live; }

const CharacterEntry* FightingConfig::FindCharacter(const std::string& name) const {
  // The first match wins, so of two entries with the same name the later one cannot be reached by
  // name. The comparison is exact, case included.
  auto it = std::find_if(characters.begin(), characters.end(),
                         [&](const CharacterEntry& c) { return c.name == name; });
  return it == characters.end() ? nullptr : &*it;
}

std::vector<const CharacterEntry*> FightingConfig::SelectableCharacters(
    FightingMode forMode) const {
  const std::vector<std::string>& names = forMode == FightingMode::Story ? storyModeCharacters
                                          : forMode == FightingMode::Versus
                                              ? versusModeCharacters
                                              : trainingModeCharacters;
  std::vector<const CharacterEntry*> result;
  // Only an empty list means the whole roster: a list whose names are all unknown gives an empty
  // result.
  if (names.empty()) {
    for (const CharacterEntry& c : characters) result.push_back(&c);
    return result;
  }
  for (const std::string& name : names) {
    if (const CharacterEntry* c = FindCharacter(name)) {
      result.push_back(c);
    } else {
      // The name table is indexed by the enum's value, so its order must follow the declaration of
      // FightingMode.
      Log::Error("fighting", "selectable character '{}' of mode {} is not in the roster; skipped",
                 name, EnumNames<FightingMode>::names[static_cast<int>(forMode)]);
    }
  }
  return result;
}

const StageEntry* FightingConfig::SelectedStage() const {
  // Needed before the clamp: with no stages its upper bound would be -1, below the lower bound of
  // 0, which std::clamp does not allow. With 3 stages, a selectedStage of 7 gives index 2 and -1
  // gives index 0.
  if (stages.empty()) return nullptr;
  return &stages[static_cast<size_t>(std::clamp(selectedStage, 0, int(stages.size()) - 1))];
}

}  // namespace rb
