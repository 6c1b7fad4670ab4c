#include "game/fighters/FighterRecords.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

#include "game/fighters/CharacterProperties.h"

namespace rb {

const CharacterProperties* FighterRecords::Find(int characterId) {
  for (const CharacterProperties* record : FindObjectsOfType<CharacterProperties>(true)) {
    // A model standing for the opponent is a copy; the roster's record is the one to read.
    if (record->CharacterId == characterId && !record->player2) return record;
  }
  Log::Error("FighterRecords: no fighter record has CharacterId " + std::to_string(characterId) +
             ".");
  return nullptr;
}

}  // namespace rb
