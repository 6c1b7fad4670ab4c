/*
 * Holds the single state of the career run and translates the framework's mode into the game's own
 * numbers.
 */
#include "game/career/CareerRun.h"

#include "fighting/FightingConfig.h"

namespace rb {

CareerRun& CareerRun::Get() {
  // Created on the first call and shared by all callers, so changes made through the reference are
  // seen everywhere.
  static CareerRun run;
  return run;
}

int32_t CareerRun::Mode() {
  const FightingConfig* config = FightingConfig::Current();
  if (!config) return kTraining;
  switch (config->mode) {
    case FightingMode::Story:
      return kCareer;
    case FightingMode::Versus:
      return kVersus;
    case FightingMode::Training:
      return kTraining;
  }
  return kTraining;
}

std::optional<int> CareerRun::CareerLevel() const {
  // Outside the career the stored level is kept but not reported.
  return Mode() == kCareer ? std::optional<int>(level_) : std::nullopt;
}

void CareerRun::SetUpBattle(int32_t opponent, int32_t stage, int32_t reward) {
  opponent_ = opponent;
  stage_ = stage;
  reward_ = reward;
}

void CareerRun::ChooseLevel(int32_t level, int32_t opponent, int32_t stage, int32_t reward) {
  level_ = level;
  SetUpBattle(opponent, stage, reward);
}

}  // namespace rb
