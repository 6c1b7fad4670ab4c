#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fighting/battle/Battle.h"
#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb::fighting {

/// What a step sounds like: one cue per thing heard, each with the sound it plays.
enum class SoundCue : uint8_t {
  HitLight,
  HitHeavy,  // a move of kHeavyDamage or more, or one that knocks down or launches
  HitSuper,  // a move that costs gauge
  Block,
  Whiff,  // a move's last active frame passed without touching anything, or a projectile
  Throw,
  ThrowEscape,
  Knockdown,
  Ko,     // the knockout blow's boom
  Crowd,  // the crowd's reaction to a knockout
  SuperStart,
  Step,  // a footstep, or landing from a jump
  CallRound1,
  CallRound2,
  CallFinalRound,
  CallFight,
  CallKo,
  CallTime,
  CallPerfect,
};

/// The sound name (content/sounds/NAME.ogg) of every cue, in SoundCue order; Step's is the
/// stage's own ("step_" and the stage's name).
inline constexpr std::array<std::string_view, 19> kCueSounds = {
    "hit_light",   "hit_heavy",    "hit_super",   "block",       "whiff",
    "throw",       "throw_escape", "knockdown",   "ko",          "crowd_ko",
    "super_start", "step",         "call_round1", "call_round2", "call_final_round",
    "call_fight",  "call_ko",      "call_time",   "call_perfect"};

/// True for the announcer's calls (they duck the music and are not panned).
inline bool IsCall(SoundCue cue) { return cue >= SoundCue::CallRound1; }

/// One cue of a step: where on the stage it sounds (x in sub-units) and whose it is (-1: no
/// side's).
struct CueEvent {
  SoundCue cue;
  int8_t side = -1;
  int32_t x = 0;
};

/// Damage from which a hit sounds heavy.
inline constexpr int32_t kHeavyDamage = 60;
/// Frames between a walking fighter's footsteps.
inline constexpr uint32_t kStepFrames = 16;

/// Adds to `out` the cues of the step that went from `before` to `after` making `events`. It
/// only reads: the sounds follow the fight and never change it.
void CollectCues(const BattleState& before, const BattleState& after, const StepEvents& events,
                 const BattleContent& content, std::vector<CueEvent>& out);

}  // namespace rb::fighting
