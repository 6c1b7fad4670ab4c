/*
 * Picks one CPU side's input for a frame from a delayed view of the opponent and a current view of
 * itself. Think first records the opponent in a ring buffer, then works down a fixed priority: a
 * script in progress, throw escape, cancels, blocking, air attacks, punishes, anti-airs and
 * finally neutral play. A chosen move goes through Perform, which queues its inputs so that later
 * calls send the rest. Script, plan and random numbers live in the fight state, not in CpuPlayer,
 * so the object holds nothing that must survive between frames. Think needs to run once per frame,
 * or the buffer would hold stale entries.
 */
#include "fighting/battle/Cpu.h"

#include <algorithm>
#include <cstdlib>

namespace rb::fighting {
namespace {

// Rows are indexed by the numeric value of CpuTier, so their order must follow that enum.
constexpr std::array<CpuTraits, 4> kTiers{{
    // delay, block, punish, anti-air, throw, throw escape, jump-in %; cancels on hit / block; gauge
    {30, 25, 0, 10, 5, 0, 4, false, false, false},     // Easy: single hits, late, rarely blocks
    {20, 50, 35, 35, 10, 15, 8, false, false, false},  // Normal
    {15, 75, 70, 60, 15, 35, 12, true, false, true},   // Hard: cancels hits into specials
    {10, 92, 95, 85, 20, 60, 12, true, true, true},    // Expert: cancels hits and blocks
}};
static_assert(std::all_of(kTiers.begin(), kTiers.end(),
                          [](const CpuTraits& t) {
                            // Easy looks back 30 frames, and 31 for the frame before, so at least
                            // 32 slots are needed. An offset equal to the buffer size would land
                            // on the slot Observe has just written.
                            return static_cast<uint32_t>(t.delayFrames) + 1 < CpuMemory::kDelayLine;
                          }),
              "the delay line must hold every tier's delay and the frame before it");
static_assert(CpuMemory{}.script.size() > MoveInput{}.motion.size(),
              "a script holds the longest motion and the release after it");

// Slack added to a move's reach, so an attack slightly out of range still counts: a reach of 70
// pixels threatens at up to 110.
constexpr int32_t kThreatMargin = 40 * kSubUnits;
constexpr int32_t kProjectileThreat = 260 * kSubUnits;
constexpr int32_t kAntiAirRange = 140 * kSubUnits;
constexpr int32_t kZoningDistance = 320 * kSubUnits;
constexpr int32_t kJumpInNear = 150 * kSubUnits;
constexpr int32_t kJumpInFar = 260 * kSubUnits;

}  // namespace

const CpuTraits& TraitsOf(CpuTier tier) { return kTiers[static_cast<size_t>(tier)]; }

CpuPlayer::CpuPlayer(StepScope& scope, int side)
    : scope_(scope),
      side_(side),
      traits_(TraitsOf(scope.state.setup.sides[side].tier)),
      memory_(scope.state.cpu[side]),
      self_(scope.Fighter(side)),
      own_(scope.Content(side)),
      theirs_(scope.Content(1 - side)) {}

void CpuPlayer::Observe() {
  const FighterState& other = scope_.Opponent(side_);
  Observation seen;
  seen.x = other.x;
  seen.y = other.y;
  seen.projectileX = other.projectile.x;
  seen.move = other.move;
  seen.moveFrame = other.moveFrame;
  // An opponent knocked into the air is not marked airborne, so only a jump can draw an anti-air.
  seen.flags = kSeenValid | (other.airborne && !other.airHit ? kSeenAirborne : 0) |
               (other.projectile.move >= 0 ? kSeenProjectile : 0) |
               (other.crouching && !other.airborne ? kSeenCrouching : 0);
  seen.stun = static_cast<int16_t>(other.hitstun + other.blockstun + other.knockdown);
  memory_.seen[scope_.state.frame % CpuMemory::kDelayLine] = seen;
}

Observation CpuPlayer::Seen(int framesBack) const {
  uint32_t frame = scope_.state.frame;
  uint32_t back = static_cast<uint32_t>(traits_.delayFrames + framesBack);
  // Too early in the fight for this delay. Returning here also keeps the unsigned subtraction
  // below from wrapping.
  if (frame < back) return Observation{};
  return memory_.seen[(frame - back) % CpuMemory::kDelayLine];
}

int32_t CpuPlayer::Distance(const Observation& seen) const { return std::abs(seen.x - self_.x); }

bool CpuPlayer::Threatens(const Observation& seen) const {
  if (!(seen.flags & kSeenValid)) return false;
  if ((seen.flags & kSeenProjectile) && std::abs(seen.projectileX - self_.x) < kProjectileThreat) {
    return true;
  }
  if (seen.move < 0) return false;
  const MoveContent& move = theirs_.moves[seen.move];
  // Startup frames count as a threat, recovery frames do not. A projectile move is left out
  // because the projectile itself is tested above.
  return move.guard != Guard::Throw && !move.hasProjectile && seen.moveFrame <= move.LastActive() &&
         move.reach + kThreatMargin >= Distance(seen);
}

bool CpuPlayer::Recovering(const Observation& seen) const {
  if (!(seen.flags & kSeenValid) || seen.move < 0) return false;
  return seen.moveFrame > theirs_.moves[seen.move].LastActive();
}

// True only on the frame a condition begins in the delayed view, so a chance is drawn once per
// event. Drawn again on ten frames in a row, Easy's 25% block chance would come up about 94% of
// the time.
bool CpuPlayer::NewlyTrue(bool (CpuPlayer::*test)(const Observation&) const) const {
  return (this->*test)(Seen(0)) && !(this->*test)(Seen(1));
}

PlayerInput CpuPlayer::BlockInput(const Observation& seen) const {
  int toward = seen.x >= self_.x ? 1 : -1;
  // Guards crouching only against a low move. Anything else, including a projectile with no move
  // in progress, is guarded standing.
  bool low = seen.move >= 0 && theirs_.moves[seen.move].guard == Guard::Low;
  return FromNumpad(low ? 1 : 4, toward);
}

bool CpuPlayer::Usable(const MoveContent& move) const {
  // Air moves are refused here, so AirAttack picks them without this check. The last test allows
  // one projectile of its own at a time.
  if (move.input.stance == Stance::Air || self_.gauge < move.gaugeCost) return false;
  if (move.gaugeCost > 0 && !traits_.spendsGauge) return false;
  return !move.hasProjectile || self_.projectile.move < 0;
}

PlayerInput CpuPlayer::Perform(int moveIndex) {
  const MoveInput& input = own_.moves[moveIndex].input;
  memory_.scriptLength = 0;
  memory_.scriptPos = 0;
  auto queue = [&](PlayerInput bits) { memory_.script[memory_.scriptLength++] = bits; };
  PlayerInput hold = input.stance == Stance::Crouch ? kInputDown : 0;
  PlayerInput buttons = input.anyButton ? (input.buttons & (kInputLP | kInputLK)) : input.buttons;
  int steps = input.motionLength;
  // The buttons go with the last direction. 236 with P queues 2, 3, 6 with LP, then a release: the
  // first is returned now and Think sends the others on the next three frames.
  for (int i = 0; i < steps; ++i) {
    PlayerInput direction = FromNumpad(input.motion[i], self_.facing);
    queue(i + 1 == steps ? direction | buttons : direction);
  }
  if (steps == 0) queue(hold | buttons);
  queue(0);  // let go, so the next press is a new one
  return memory_.script[memory_.scriptPos++];
}

PlayerInput CpuPlayer::ConsiderCancel() {
  if (self_.connect == Connect::None) {
    memory_.cancelFrom = -1;
    return 0;
  }
  // Gives each connecting move one decision. Without this, a refusal would be reconsidered on
  // every later frame of the same move.
  if (memory_.cancelFrom == self_.move) return 0;
  memory_.cancelFrom = self_.move;
  bool allowed = self_.connect == Connect::Hit ? traits_.cancelsOnHit : traits_.cancelsOnBlock;
  if (!allowed) return 0;
  for (const CancelRule& rule : own_.moves[self_.move].cancels) {
    bool fits = self_.connect == Connect::Hit ? rule.onHit : rule.onBlock;
    if (!fits) continue;
    // The biggest affordable follow-up: a super when there is gauge, else the first special.
    int chosen = -1;
    for (int16_t index : rule.into) {
      const MoveContent& next = own_.moves[index];
      if (!Usable(next)) continue;
      if (chosen < 0 || next.gaugeCost > own_.moves[chosen].gaugeCost) chosen = index;
    }
    if (chosen >= 0) return Perform(chosen);
  }
  return 0;
}

PlayerInput CpuPlayer::Punish(const Observation& seen) {
  const MoveContent& theirMove = theirs_.moves[seen.move];
  int framesLeft = theirMove.Total() - seen.moveFrame;
  int chosen = -1;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (!Usable(move) || move.guard == Guard::Throw || move.input.stance == Stance::Crouch)
      continue;
    // The move must start before the recovery ends: with Total 40 seen at frame 20, a startup of
    // 19 qualifies and 20 does not. The caller has checked Recovering, so seen.move is a valid
    // index.
    if (move.startup >= framesLeft || move.reach < Distance(seen)) continue;
    if (chosen < 0 || move.damage > own_.moves[chosen].damage) chosen = static_cast<int>(i);
  }
  if (chosen < 0 || !scope_.state.random.Chance(traits_.punishPercent)) return 0;
  return Perform(chosen);
}

PlayerInput CpuPlayer::AntiAir(const Observation& seen) {
  if (Distance(seen) > kAntiAirRange) return 0;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    if (own_.moves[i].antiAir && Usable(own_.moves[i])) {
      // One draw decides for the first usable anti-air; on failure no other is tried, and Think
      // goes on to Neutral.
      return scope_.state.random.Chance(traits_.antiAirPercent) ? Perform(static_cast<int>(i)) : 0;
    }
  }
  return 0;
}

int32_t CpuPlayer::OpponentReach() const {
  int32_t reach = 0;
  for (const MoveContent& move : theirs_.moves) {
    if (move.guard != Guard::Throw && !move.hasProjectile) reach = std::max(reach, move.reach);
  }
  return reach;
}

PlayerInput CpuPlayer::AirAttack(const Observation& seen) {
  // Waits until the jump stops rising. Resetting the plan below limits it to one attack per jump.
  if (memory_.plan != CpuPlan::JumpIn || self_.vy > 0 || self_.airMoveUsed) return 0;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (move.input.stance == Stance::Air && move.reach + kThreatMargin >= Distance(seen)) {
      memory_.plan = CpuPlan::Idle;
      return Perform(static_cast<int>(i));
    }
  }
  return 0;
}

PlayerInput CpuPlayer::Neutral(const Observation& seen) {
  Pcg32& random = scope_.state.random;
  if (memory_.planFrames > 0) {
    --memory_.planFrames;
    if (memory_.plan == CpuPlan::Approach) return FromNumpad(6, self_.facing);
    if (memory_.plan == CpuPlan::Retreat) return FromNumpad(4, self_.facing);  // guards too
    if (memory_.plan == CpuPlan::CrouchGuard) return FromNumpad(1, self_.facing);
    return 0;
  }
  int32_t distance = Distance(seen);
  std::array<int, 32> inRange{};
  int inRangeCount = 0;
  int throwMove = -1, projectileMove = -1;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (!Usable(move)) continue;
    if (move.guard == Guard::Throw) {
      if (move.throwRange >= distance) throwMove = static_cast<int>(i);
    } else if (move.hasProjectile) {
      projectileMove = static_cast<int>(i);
    } else if (move.input.motionLength == 0 && move.gaugeCost == 0 && move.reach >= distance &&
               inRangeCount < 32) {
      inRange[inRangeCount++] = static_cast<int>(i);
    }
  }
  bool opponentDown = seen.stun > 0;
  if (!opponentDown && distance <= OpponentReach() + kThreatMargin &&
      random.Chance(traits_.blockPercent / 3)) {
    // Close in, it sometimes backs off guarding instead of pressing, low against a crouching
    // opponent.
    memory_.plan = (seen.flags & kSeenCrouching) ? CpuPlan::CrouchGuard : CpuPlan::Retreat;
    memory_.planFrames = static_cast<int16_t>(10 + random.Below(11));
    return 0;
  }
  // One roll serves the throw, normal and projectile tests, so their ranges overlap. On Hard, with
  // both a throw and a normal in range, 0-14 throws, 15-69 presses a normal, and higher rolls fall
  // through to movement.
  uint32_t roll = random.Below(100);
  if (!opponentDown && throwMove >= 0 && static_cast<int>(roll) < traits_.throwPercent) {
    return Perform(throwMove);
  }
  if (!opponentDown && inRangeCount > 0 && roll < 70) {
    return Perform(inRange[random.Below(static_cast<uint32_t>(inRangeCount))]);
  }
  if (projectileMove >= 0 && distance > kZoningDistance && roll < 50) {
    return Perform(projectileMove);
  }
  if (distance > kJumpInNear && distance < kJumpInFar && random.Chance(traits_.jumpInPercent)) {
    memory_.plan = CpuPlan::JumpIn;
    memory_.planFrames = 0;
    return FromNumpad(9, self_.facing);
  }
  uint32_t planRoll = random.Below(100);
  memory_.plan = planRoll < 60   ? CpuPlan::Approach
                 : planRoll < 75 ? CpuPlan::Retreat
                                 : CpuPlan::Wait;
  // Lasts 8 to 20 frames, starting with the next call, since this one returns no input.
  memory_.planFrames = static_cast<int16_t>(8 + random.Below(13));
  return 0;
}

PlayerInput CpuPlayer::Think() {
  // Comes before every early return, so the delay line has no gaps when the fight phase starts.
  Observe();
  if (scope_.state.phase != RoundPhase::Fight) {
    memory_.scriptLength = memory_.scriptPos = 0;
    memory_.planFrames = 0;
    return 0;
  }
  // A started script runs to its end before anything else is considered, since breaking off would
  // spoil the motion.
  if (memory_.scriptPos < memory_.scriptLength) return memory_.script[memory_.scriptPos++];
  Observation seen = Seen(0);
  if (!(seen.flags & kSeenValid)) return 0;
  if (self_.thrownFrames > 0) {
    bool justGrabbed = self_.thrownFrames == scope_.Rules().throwEscapeFrames;
    bool escape = justGrabbed && scope_.state.random.Chance(traits_.throwEscapePercent);
    return escape ? kInputThrow : 0;
  }
  if (self_.move >= 0) return ConsiderCancel();
  if (NewlyTrue(&CpuPlayer::Threatens)) {
    memory_.willBlock = scope_.state.random.Chance(traits_.blockPercent) ? 1 : 0;
  }
  bool threatened = Threatens(seen);
  // willBlock keeps the answer drawn when the threat began, so the guard holds through blockstun
  // even after the threat is no longer seen.
  if ((threatened || self_.blockstun > 0) && memory_.willBlock) return BlockInput(seen);
  if (self_.airborne) return AirAttack(seen);
  if (self_.hitstun > 0 || self_.knockdown > 0 || self_.blockstun > 0) return 0;
  // It has decided not to block, so it stands idle until the threat passes and does not start a
  // move.
  if (threatened) return 0;
  if (NewlyTrue(&CpuPlayer::Recovering)) {
    if (PlayerInput punish = Punish(seen)) return punish;
  }
  bool jumpingIn = (seen.flags & kSeenAirborne) && !(Seen(1).flags & kSeenAirborne);
  if (jumpingIn) {
    if (PlayerInput antiAir = AntiAir(seen)) return antiAir;
  }
  return Neutral(seen);
}

}  // namespace rb::fighting
