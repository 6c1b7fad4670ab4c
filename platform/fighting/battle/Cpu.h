#pragma once
#include "fighting/battle/StepScope.h"

namespace rb::fighting {

/// Chooses one CPU side's input for this frame from what it saw `delayFrames` ago (its delay
/// line in the state) and its own state, drawing chances from the state's random numbers. Its
/// tier (content.cpu) sets the delay and how often it takes each good decision.
///
/// It plays by frame advantage: it works out how many frames its opponent has left of a move,
/// stun or jump (from the late view, less the frames since), guards when the opponent can act
/// first, punishes an opening with the strongest move whose start-up fits in it, meets a jump
/// where the jump will be, and judges every range from its hit boxes against where the
/// opponent's hurt box will be when they come out. Motions are entered as real inputs over
/// several frames, through the same reader as a player's.
class CpuPlayer {
 public:
  CpuPlayer(StepScope& scope, int side);

  PlayerInput Think();

 private:
  void Observe();
  /// The opponent as seen `delayFrames` + `framesBack` frames ago (invalid before the start).
  Observation Seen(int framesBack) const;
  /// Rolls `percent` once for `bit` while the opponent keeps doing the same thing.
  bool Decide(uint8_t bit, int percent);
  /// Frames from now until the opponent can act again, judged from `seen`.
  int OpponentBusy(const Observation& seen) const;
  /// Whether move `index`, started now, hits the opponent where `seen` says they will be.
  bool WouldHit(int index, const Observation& seen) const;
  /// Whether the opponent's move in `seen` can still reach this fighter.
  bool Threatens(const Observation& seen) const;
  /// Furthest a grounded normal of the opponent's reaches from origin to this fighter's front.
  int32_t ThreatRange() const;
  bool Usable(const MoveContent& move) const;
  int32_t Distance(const Observation& seen) const;

  PlayerInput Perform(int moveIndex);
  PlayerInput Backdash();
  PlayerInput GuardFor(const Observation& seen, int frames);
  PlayerInput Plan(CpuPlan plan, int frames);
  PlayerInput FollowPlan();
  PlayerInput ConsiderCancel();
  PlayerInput Punish(const Observation& seen);
  PlayerInput AntiAir(const Observation& seen);
  PlayerInput Reversal();
  PlayerInput AirAttack(const Observation& seen);
  /// Whether no move of the opponent's can punish `move` once it is blocked from `distance`.
  bool SafeOnBlock(const MoveContent& move, int32_t distance) const;
  /// The best move for the moment that hits where the opponent will be: the most damage, or
  /// the quickest; with `safe`, only moves that are safe if blocked.
  int BestHitting(const Observation& seen, int maxStartup, bool quickest, bool safe) const;
  PlayerInput CloseRange(const Observation& seen);
  PlayerInput Neutral(const Observation& seen);

  StepScope& scope_;
  int side_;
  const CpuTraits& traits_;
  const CpuDistances& distances_;
  CpuMemory& memory_;
  FighterState& self_;
  const FighterContent& own_;
  const FighterContent& theirs_;
};

}  // namespace rb::fighting
