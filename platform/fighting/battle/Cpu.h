#pragma once
#include "fighting/battle/StepScope.h"

namespace rb::fighting {

/// How a CPU tier plays: how late it sees its opponent, and how often it blocks what it sees,
/// punishes a long recovery, meets a jump with an anti-air, throws, jumps in, and cancels into
/// specials.
/// Tiers never change a fighter's stats.
struct CpuTraits {
  int16_t delayFrames;
  int blockPercent;
  int punishPercent;
  int antiAirPercent;
  int throwPercent;
  int throwEscapePercent;
  int jumpInPercent;
  bool cancelsOnHit;
  bool cancelsOnBlock;
  bool spendsGauge;
};

const CpuTraits& TraitsOf(CpuTier tier);

/// Chooses one CPU side's input for this frame from what it saw `delayFrames` ago (its delay
/// line in the state) and its own state, drawing chances from the state's random numbers.
/// Motions are entered as real inputs over several frames, through the same reader as a player's.
class CpuPlayer {
 public:
  CpuPlayer(StepScope& scope, int side);

  PlayerInput Think();

 private:
  void Observe();
  /// The opponent as seen `delayFrames` + `framesBack` frames ago (invalid before the start).
  Observation Seen(int framesBack) const;
  bool Threatens(const Observation& seen) const;
  bool Recovering(const Observation& seen) const;
  bool NewlyTrue(bool (CpuPlayer::*test)(const Observation&) const) const;
  PlayerInput BlockInput(const Observation& seen) const;
  PlayerInput Perform(int moveIndex);
  PlayerInput ConsiderCancel();
  PlayerInput Punish(const Observation& seen);
  PlayerInput AntiAir(const Observation& seen);
  PlayerInput AirAttack(const Observation& seen);
  PlayerInput Neutral(const Observation& seen);
  bool Usable(const MoveContent& move) const;
  int32_t Distance(const Observation& seen) const;
  /// The longest reach of the opponent's normals and specials (not throws or projectiles).
  int32_t OpponentReach() const;

  StepScope& scope_;
  int side_;
  const CpuTraits& traits_;
  CpuMemory& memory_;
  FighterState& self_;
  const FighterContent& own_;
  const FighterContent& theirs_;
};

}  // namespace rb::fighting
