#pragma once
#include <array>
#include <cstdint>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"
#include "fighting/battle/PlayerInput.h"

namespace rb::fighting {

enum class BattleEventType : uint8_t {
  RoundIntro,       // a round's intro begins (value: the round number)
  RoundStart,       // the fight begins
  Hit,              // side hit with move for value damage, combo hits counted so far
  Block,            // side's move was blocked (value: chip damage)
  ThrowEscape,      // side escaped the opponent's throw
  ProjectileFired,  // side's move launched its projectile
  Ko,               // side won the round by knockout (-1: double knockout)
  TimeOut,          // the timer ran out; side has more life (-1: equal)
  RoundEnd,         // the round is over; side won it (-1: draw round)
  MatchOver,        // side won the match (-1: draw)
};

/// Something a step did that the game shows or plays: sparks at (x, y), sounds, announcements.
struct BattleEvent {
  BattleEventType type = BattleEventType::Hit;
  int8_t side = -1;
  int16_t move = -1;
  int32_t value = 0;
  int32_t combo = 0;
  int32_t x = 0, y = 0;  // sub-units
  uint8_t flags = 0;     // kEvent* bits of a hit
};
inline constexpr uint8_t kEventCounterHit = 1 << 0;  // it hit the target in its startup
inline constexpr uint8_t kEventArmored = 1 << 1;     // the target's armor took it

/// The events of one step, in the order they happened. A step makes only a few, so a small
/// fixed list keeps Step free of allocation.
class StepEvents {
 public:
  static constexpr int kCapacity = 16;
  void Add(const BattleEvent& event) {
    if (count_ < kCapacity) events_[count_++] = event;
  }
  int Count() const { return count_; }
  const BattleEvent* begin() const { return events_.data(); }
  const BattleEvent* end() const { return events_.data() + count_; }

 private:
  std::array<BattleEvent, kCapacity> events_{};
  int count_ = 0;
};

/// The version of Step's rules. Raise it whenever a change makes the same inputs play out
/// differently (new state, new mechanics), so a replay from before says so instead of parting
/// at frame 0. Version 3 hashes the state with XXH64 (version 2 hashed it a byte at a time);
/// version 4's computer reads landing recovery, pre-jump frames and how far a rush still carries.
inline constexpr uint32_t kSimulationVersion = 4;

/// A set-up from the content: both fighters' own life at 100 % damage, the rules' round count
/// and time, two human players. The game changes what its fighter records say.
MatchSetup MakeSetup(const BattleContent& content, uint64_t seed);

/// The state at the first frame of round 1's intro.
BattleState NewBattle(const BattleContent& content, const MatchSetup& setup);

/// Frames the dummy goes on guarding after a hit, in GuardMode::AfterFirstHit.
inline constexpr int16_t kGuardAfterHitFrames = 60;

/// Turns training's rules on (TrainingState): the dummy guards by `guard`, life refills
/// `refillDelay` frames (at least 1) after a combo.
void StartTraining(BattleState& state, GuardMode guard, int refillDelay);

/// Both fighters back at their start positions with full life, fighting at once (no intro); the
/// round, gauges and rounds won stay.
void ResetPositions(BattleState& state, const BattleContent& content);

/// Advances the fight by one 60 Hz frame. Inputs of sides the set-up gives to the CPU are
/// ignored: the CPU decides those from the state. Depends only on its arguments, so the same
/// state, content and inputs always give the same next state.
StepEvents Step(BattleState& state, const BattleContent& content, PlayerInput p1, PlayerInput p2);

/// XXH64 over every field of the state (the state has no padding bytes).
uint64_t StateHash(const BattleState& state);

/// True when `fighter` can act on the next frame: on the ground, out of stun, hitstop, throws and
/// knockdown, and in no move or dash or in the last frame of one.
bool Actionable(const FighterState& fighter, const FighterContent& content);

/// Percent of a hit's damage that the `comboHit`-th hit of a combo deals (1-based).
int32_t ComboScalePercent(const BattleRules& rules, int comboHit);

/// base × scale % × attacker's damage % / 100, rounded down, at least 1 when base is above 0.
int32_t ScaledDamage(int32_t base, int32_t scalePercent, int32_t damagePercent);

}  // namespace rb::fighting
