/*
 * Checks and records quality switches, which the static functions forward to the current
 * EngineContext's state.
 */
#include "engine/core/QualitySettings.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace rb {

void QualityLevelState::Set(int index, bool applyExpensiveChanges) {
  if (index < 0 || index >= kLevelCount) {
    Log::Error("Quality level " + std::to_string(index) + " does not exist (0.." +
               std::to_string(kLevelCount - 1) + "); level kept");
    return;
  }
  level_ = index;
  applyExpensive_ = applyExpensiveChanges;
  // Counts every accepted call, even one that repeats the current level; a rejected index such as
  // 6 leaves level, flag and count unchanged.
  ++switches_;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  EngineContext::Current().quality->Set(index, applyExpensiveChanges);
}

int QualitySettings::GetQualityLevel() { return EngineContext::Current().quality->level(); }

}  // namespace rb
