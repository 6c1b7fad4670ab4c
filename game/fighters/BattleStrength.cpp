/*
 * Computes battle life and power as linear functions of a level. Player values add stored upgrade
 * levels to the record's base; opponent values come from the career level or fall back to the
 * record. Nothing is cached here, so a changed upgrade level counts from the next call.
 */
#include "game/fighters/BattleStrength.h"

#include "engine/store/PlayerPrefs.h"

#include "game/fighters/CharacterProperties.h"

namespace rb {
namespace {

constexpr float kLifePerHealthLevel = 20;
constexpr float kPowerPerPowerLevel = 10;
constexpr float kCareerBaseLife = 400;
constexpr float kCareerLifePerLevel = 20;
constexpr float kCareerBasePower = 50;
constexpr float kCareerPowerPerLevel = 6;

}  // namespace

float BattleStrength::PlayerLife(const CharacterProperties& record) {
  // A level that was never stored reads as 0. Health 100 at level 3 gives 100 + 20 × 3 = 160.
  const int level = PlayerPrefs::GetInt(CharacterProperties::HealthLevelKey(record.CharacterId), 0);
  return record.health + kLifePerHealthLevel * static_cast<float>(level);
}

float BattleStrength::PlayerPower(const CharacterProperties& record) {
  const int level = PlayerPrefs::GetInt(CharacterProperties::PowerLevelKey(record.CharacterId), 0);
  return record.power + kPowerPerPowerLevel * static_cast<float>(level);
}

float BattleStrength::OpponentLife(const CharacterProperties& record,
                                   std::optional<int> careerLevel) {
  if (!careerLevel) return record.health;
  return kCareerBaseLife + kCareerLifePerLevel * static_cast<float>(*careerLevel);
}

float BattleStrength::OpponentPower(const CharacterProperties& record,
                                    std::optional<int> careerLevel) {
  if (!careerLevel) return record.power;
  // Index 0 gives 50 and index 5 gives 80; the record's own power plays no part here.
  return kCareerBasePower + kCareerPowerPerLevel * static_cast<float>(*careerLevel);
}

}  // namespace rb
