#include "game/career/LevelManager.h"

#include "engine/core/TypeRegistry.h"

namespace rb {

int32_t LevelManager::Cid = 0;
int32_t LevelManager::Stageid = 0;
int32_t LevelManager::SelectedLevel = 0;
int32_t LevelManager::LevelReward = 0;
int32_t LevelManager::ContinentId = 0;

int32_t customLevelSelection::mode = customLevelSelection::kTraining;

void LevelManager::Register(TypeRegistry& r) { r.Register<LevelManager>("LevelManager"); }

void customLevelSelection::Register(TypeRegistry& r) {
  r.Register<customLevelSelection>("customLevelSelection");
}

}  // namespace rb
