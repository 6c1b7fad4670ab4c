/*
 * Advances a fight one step at a time as a state machine: intro, fight, a pause after a knockout
 * or time-out, then the next round or the match's end. Step records both inputs, runs the current
 * phase on the shared BattleState and gathers events through a StepScope. During the pause the
 * fighters still update, but without control. Training swaps the round-end check for its own
 * upkeep, so its fight phase does not end by itself. Random numbers come from a generator in the
 * state, seeded from the set-up.
 */
#include "fighting/battle/Battle.h"

#include <algorithm>
#include <cstdint>

#include "fighting/battle/Combat.h"
#include "fighting/battle/Cpu.h"
#include "fighting/battle/FighterControl.h"
#include "fighting/battle/XxHash64.h"
#include "fighting/battle/StepScope.h"

namespace rb::fighting {
namespace {

void PlaceForRound(BattleState& state, const BattleContent& content) {
  const StageContent& stage = content.stage;
  int32_t middle = stage.left + (stage.right - stage.left) / 2;
  for (int side = 0; side < 2; ++side) {
    FighterState& fighter = state.fighters[side];
    FighterState fresh;
    // Side 0 stands left of the middle and side 1 right. On a stage from 0 to 800000 with a start
    // distance of 200000, they start at 300000 and 500000.
    fresh.x = middle + (side == 0 ? -1 : 1) * (stage.startDistance / 2);
    fresh.facing = static_cast<int8_t>(side == 0 ? 1 : -1);
    fresh.life = state.setup.sides[side].life;
    fresh.gauge = fighter.gauge;  // the gauge carries over between rounds
    fresh.input = fighter.input;
    fighter = fresh;
  }
  state.timer = state.setup.roundFrames;
  state.phase = RoundPhase::Intro;
  state.phaseFrames = content.rules.introFrames;
  state.roundWinner = -1;
}

/// -1 when both sides are equal by `a` vs `b`, else the side that is ahead.
int8_t Leader(int64_t a, int64_t b) {
  if (a == b) return -1;
  return a > b ? 0 : 1;
}

void EndRound(StepScope& scope) {
  BattleState& state = scope.state;
  ++state.roundsPlayed;
  if (state.roundWinner >= 0) ++state.roundsWon[state.roundWinner];
  // Must be sent before PlaceForRound, which sets the winner back to -1, and before the round
  // number goes up.
  scope.events.Add({BattleEventType::RoundEnd, state.roundWinner, -1, state.round, 0, 0, 0});
  int32_t needed = state.setup.WinsNeeded();
  bool decided = state.roundsWon[0] >= needed || state.roundsWon[1] >= needed;
  // Drawn rounds count as played but give no win, so a match can end short of the wins needed:
  // with 3 rounds in total, one win and two draws end it 1-0.
  if (decided || state.roundsPlayed >= state.setup.totalRounds) {
    state.phase = RoundPhase::MatchOver;
    state.matchWinner = Leader(state.roundsWon[0], state.roundsWon[1]);
    scope.events.Add({BattleEventType::MatchOver, state.matchWinner, -1, 0, 0, 0, 0});
    return;
  }
  ++state.round;
  PlaceForRound(state, scope.content);
}

void CheckRoundOver(StepScope& scope) {
  BattleState& state = scope.state;
  const FighterState& first = state.fighters[0];
  const FighterState& second = state.fighters[1];
  // Checked before the timer, so a knockout on the last frame counts as a knockout and not as a
  // time-out.
  if (first.life == 0 || second.life == 0) {
    state.phase = RoundPhase::Ko;
    state.roundWinner = Leader(first.life > 0, second.life > 0);
    state.phaseFrames = scope.Rules().koPauseFrames;
    scope.events.Add({BattleEventType::Ko, state.roundWinner, -1, 0, 0, 0, 0});
    return;
  }
  if (--state.timer > 0) return;
  // Life is compared as a share of each side's starting life, so unequal set-ups stay fair.
  state.phase = RoundPhase::TimeOut;
  // Cross-multiplying compares the shares without division: 300 of 1000 against 400 of 1600 gives
  // 480000 to 400000, so side 0 leads with 30 % to 25 %. The 64-bit products cannot overflow.
  state.roundWinner = Leader(int64_t{first.life} * state.setup.sides[1].life,
                             int64_t{second.life} * state.setup.sides[0].life);
  state.phaseFrames = scope.Rules().koPauseFrames;
  scope.events.Add({BattleEventType::TimeOut, state.roundWinner, -1, 0, 0, 0, 0});
}

// Training's rules after a fight frame: nobody falls, the timer holds, life refills once a combo
// is over, and the after-first-hit guard counts down while the dummy is left alone.
void UpdateTraining(StepScope& scope) {
  BattleState& state = scope.state;
  TrainingState& training = state.training;
  state.timer = state.setup.roundFrames;
  // A delay of 0 would set the countdown to 0 on every frame, and life would never refill.
  const int16_t delay = std::max<int16_t>(training.refillDelay, 1);
  for (int side = 0; side < 2; ++side) {
    FighterState& fighter = state.fighters[side];
    const int32_t full = state.setup.sides[side].life;
    fighter.life = std::max(fighter.life, std::min<int32_t>(full, 1));
    int16_t& refillIn = training.refillIn[side];
    if (fighter.life >= full) {
      refillIn = 0;
      continue;
    }
    // Zero means no countdown is running. A fighter that cannot act keeps restarting it, so with a
    // delay of 45 life comes back on the 45th frame in a row that it can act.
    if (!Actionable(fighter, scope.Content(side)) || refillIn == 0) {
      refillIn = delay;
      continue;
    }
    if (--refillIn == 0) fighter.life = full;
  }
  const FighterState& dummy = state.fighters[1];
  // Each frame of being hit or down sets the full guard time again; blockstun only pauses the
  // countdown, so a long blocked string does not use it up.
  if (dummy.hitstun > 0 || dummy.airHit || dummy.knockdown > 0) {
    training.guardFor = kGuardAfterHitFrames;
  } else if (training.guardFor > 0 && dummy.blockstun == 0) {
    --training.guardFor;
  }
}

void RunFighters(StepScope& scope, bool control) {
  FighterControl first(scope, 0), second(scope, 1);
  if (control) {
    first.FaceOpponent();
    second.FaceOpponent();
  }
  Combat combat(scope);
  // Throws already running are updated ahead of both fighters, and Separate comes last, once
  // fighters and projectiles have been updated and contact resolved.
  combat.UpdateThrows();
  first.Update(control);
  second.Update(control);
  combat.MoveProjectiles();
  if (control) combat.ResolveContact();
  combat.Separate();
}

}  // namespace

void Pcg32::Seed(uint64_t seed) {
  state = 0;
  // The increment must be odd for the generator to reach its full period.
  increment = (seed << 1u) | 1u;
  Next();
  state += seed ^ 0x853c49e6748fea9bull;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state;
  state = old * 6364136223846793005ull + increment;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  // The top five bits of the old state rotate the result. The mask matters when the rotation is 0:
  // a shift by 32 would be undefined, while a shift by 0 leaves the value unchanged.
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
  // This is 2^32 modulo `bound`, which must not be 0. Drawing again below it removes the bias of a
  // plain remainder: for 6 the threshold is 4, and the 4294967292 values left divide evenly by 6.
  uint32_t threshold = (0u - bound) % bound;
  while (true) {
    uint32_t value = Next();
    if (value >= threshold) return value % bound;
  }
}

MatchSetup MakeSetup(const BattleContent& content, uint64_t seed) {
  MatchSetup setup;
  setup.seed = seed;
  for (int side = 0; side < 2; ++side) setup.sides[side].life = content.fighters[side].life;
  setup.totalRounds = content.rules.defaultRounds;
  setup.roundFrames = content.rules.defaultRoundSeconds * 60;
  return setup;
}

BattleState NewBattle(const BattleContent& content, const MatchSetup& setup) {
  BattleState state;
  state.setup = setup;
  state.random.Seed(setup.seed);
  PlaceForRound(state, content);
  return state;
}

void StartTraining(BattleState& state, GuardMode guard, int refillDelay) {
  state.training = TrainingState{};
  state.training.active = 1;
  state.training.guard = guard;
  // Clamped before the cast, so 40000 becomes 32767 instead of turning negative.
  state.training.refillDelay = static_cast<int16_t>(std::clamp(refillDelay, 1, INT16_MAX));
}

void ResetPositions(BattleState& state, const BattleContent& content) {
  PlaceForRound(state, content);
  // PlaceForRound leaves the state in the intro, so the phase has to be set after it.
  state.phase = RoundPhase::Fight;
  state.phaseFrames = 0;
  state.training.refillIn = {};
  state.training.guardFor = 0;
}

StepEvents Step(BattleState& state, const BattleContent& content, PlayerInput p1, PlayerInput p2) {
  StepEvents events;
  StepScope scope{state, content, events};
  std::array<PlayerInput, 2> inputs{p1, p2};
  for (int side = 0; side < 2; ++side) {
    if (state.setup.sides[side].controller == Controller::Cpu) {
      inputs[side] = CpuPlayer(scope, side).Think();
    }
    // Done in every phase, so the input history has no gaps when the fight begins. Side 0 is
    // recorded before side 1 is decided; that order is part of the simulation's result.
    InputReader::Record(state.fighters[side].input, state.frame, inputs[side]);
  }
  switch (state.phase) {
    case RoundPhase::Intro:
      // The counter holds its full value only on the intro's first step, so the event is sent once
      // a round.
      if (state.phaseFrames == content.rules.introFrames) {
        events.Add({BattleEventType::RoundIntro, -1, -1, state.round, 0, 0, 0});
      }
      if (--state.phaseFrames <= 0) {
        state.phase = RoundPhase::Fight;
        events.Add({BattleEventType::RoundStart, -1, -1, state.round, 0, 0, 0});
      }
      break;
    case RoundPhase::Fight:
      RunFighters(scope, true);
      if (state.training.active) {
        UpdateTraining(scope);
      } else {
        CheckRoundOver(scope);
      }
      break;
    case RoundPhase::Ko:
    case RoundPhase::TimeOut:
      RunFighters(scope, false);
      if (--state.phaseFrames <= 0) EndRound(scope);
      break;
    case RoundPhase::MatchOver:
      break;
  }
  ++state.frame;
  return events;
}

uint64_t StateHash(const BattleState& state) {
  // Hashes raw memory, so a field that brings padding bytes or a pointer into the state would make
  // equal fights hash differently.
  return XxHash64(&state, sizeof(state));
}

bool Actionable(const FighterState& fighter, const FighterContent& content) {
  // With 5 startup, 3 active and 10 recovery frames the total is 18: frame 17 is still in the
  // move, frame 18 is not. The test for -1 must come first, as it guards the index.
  bool inMove = fighter.move >= 0 && fighter.moveFrame < content.moves[fighter.move].Total();
  return !inMove && fighter.hitstop == 0 && fighter.hitstun == 0 && fighter.blockstun == 0 &&
         fighter.knockdown == 0 && fighter.landing == 0 && fighter.preJump == 0 &&
         fighter.thrownFrames == 0 && fighter.throwingFrames == 0 && !fighter.airborne &&
         !fighter.airHit && fighter.dashFrames <= 1;
}

int32_t ComboScalePercent(const BattleRules& rules, int comboHit) {
  if (comboHit < rules.scalingFromHit) return 100;
  // With scaling from hit 3, a step of 10 and a minimum of 30, hit 2 deals 100 %, hit 3 90 %, hit
  // 4 80 %, and hit 9 and later 30 %.
  int32_t percent = 100 - rules.scalingStep * (comboHit - rules.scalingFromHit + 1);
  return std::max<int32_t>(rules.scalingMinimum, percent);
}

int32_t ScaledDamage(int32_t base, int32_t scalePercent, int32_t damagePercent) {
  if (base <= 0) return 0;
  // One division at the end rounds only once: 35 at 90 % and 120 % gives 37.8, so 37. A base of 1
  // at 30 % and 100 % comes to 0 and is raised to 1.
  int64_t damage = int64_t{base} * scalePercent * damagePercent / 10000;
  return static_cast<int32_t>(std::clamp<int64_t>(damage, 1, INT32_MAX));
}

}  // namespace rb::fighting
