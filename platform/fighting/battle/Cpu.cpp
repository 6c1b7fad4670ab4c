#include "fighting/battle/Cpu.h"

#include <algorithm>
#include <cstdlib>

#include "fighting/battle/Boxes.h"

namespace rb::fighting {
namespace {

static_assert(CpuMemory{}.script.size() > MoveInput{}.motion.size(),
              "a script holds the longest motion and the release after it");

bool Valid(const Observation& seen) { return seen.flags & kSeenValid; }
bool Jumping(const Observation& seen) { return (seen.flags & kSeenAirborne) && seen.move < 0; }

/// Frames until a jump at height `y` rising at `vy` lands under `gravity`.
int FramesToLand(int32_t y, int32_t vy, int32_t gravity) {
  int frames = 0;
  while (y > 0 && frames < 120) {
    vy -= gravity;
    y += vy;
    ++frames;
  }
  return frames;
}

/// How far `move` carries its fighter forward from frame `from` to its last active frame.
int32_t TravelFrom(const MoveContent& move, int from) {
  int32_t travel = 0;
  for (const Advance& step : move.advances) {
    const int first = std::max<int>(step.from, from);
    const int last = std::min<int>(step.to, move.LastActive());
    if (last >= first) travel += step.speed * (last - first + 1);
  }
  return travel;
}

/// Whether `now` shows the opponent doing what `before`, a frame earlier, showed.
bool Continues(const Observation& now, const Observation& before) {
  if (now.move >= 0) return before.move == now.move && before.moveFrame <= now.moveFrame;
  return before.move < 0 && Jumping(now) == Jumping(before);
}

}  // namespace

CpuPlayer::CpuPlayer(StepScope& scope, int side)
    : scope_(scope),
      side_(side),
      traits_(scope.content.cpu.tiers[static_cast<size_t>(scope.state.setup.sides[side].tier)]),
      distances_(scope.content.cpu.distances),
      memory_(scope.state.cpu[side]),
      self_(scope.Fighter(side)),
      own_(scope.Content(side)),
      theirs_(scope.Content(1 - side)) {}

void CpuPlayer::Observe() {
  const FighterState& other = scope_.Opponent(side_);
  Observation seen;
  seen.x = other.x;
  seen.y = other.y;
  seen.vx = other.vx;
  seen.vy = other.vy;
  seen.projectileX = other.projectile.x;
  seen.move = other.move;
  seen.moveFrame = other.moveFrame;
  seen.flags = static_cast<uint16_t>(
      kSeenValid | (other.airborne && !other.airHit ? kSeenAirborne : 0) |
      (other.projectile.move >= 0 ? kSeenProjectile : 0) |
      (other.crouching && !other.airborne ? kSeenCrouching : 0) |
      (other.thrownFrames > 0 || other.throwingFrames > 0 ? kSeenThrown : 0) |
      (other.airHit || other.knockdown > 0 ? kSeenKnocked : 0) |
      (other.blockstun > 0 ? kSeenBlocking : 0));
  seen.stun = static_cast<int16_t>(other.hitstun + other.blockstun + other.knockdown + other.landing);
  seen.hitstop = other.hitstop;
  seen.preJump = other.preJump;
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

bool CpuPlayer::Decide(uint8_t bit, int percent) {
  if (!(memory_.rolled & bit)) {
    memory_.rolled |= bit;
    if (scope_.state.random.Chance(percent)) memory_.accepted |= bit;
  }
  return memory_.accepted & bit;
}

int CpuPlayer::OpponentBusy(const Observation& seen) const {
  int busy = seen.stun + seen.hitstop;
  const int moveLeft = seen.move >= 0 ? theirs_.moves[seen.move].Total() - seen.moveFrame : 0;
  if (seen.flags & kSeenAirborne) {
    // An air move still running on landing is cut short there and leaves its landing recovery.
    const int toLand = FramesToLand(seen.y, seen.vy, theirs_.gravity);
    const int landing = moveLeft > toLand ? theirs_.moves[seen.move].landingRecovery : 0;
    busy = std::max(busy, toLand + landing);
  } else {
    busy += moveLeft;
  }
  // The view is of the frame before the one it was taken on.
  return busy - traits_.delayFrames - 1;
}

bool CpuPlayer::WouldHit(int index, const Observation& seen) const {
  const MoveContent& move = own_.moves[index];
  if (seen.flags & (kSeenKnocked | kSeenThrown)) return false;
  const StageContent& stage = scope_.content.stage;
  const bool airborne = seen.flags & kSeenAirborne;
  const Box& hurtShape = (seen.flags & kSeenCrouching) ? theirs_.crouchHurt : theirs_.standHurt;
  const int facing = seen.x >= self_.x ? 1 : -1;  // this fighter's, toward the opponent
  if (move.guard == Guard::Throw) {
    // A jump still on the ground takes off before a throw started now could take hold.
    if (seen.preJump > 0 && seen.preJump <= traits_.delayFrames + 1 + move.startup) return false;
    int32_t drift = seen.vx * (traits_.delayFrames + move.startup);
    return !airborne && std::abs(seen.x + drift - self_.x) <= move.throwRange;
  }
  int32_t x = seen.x, y = seen.y, vy = seen.vy;
  int32_t advance = 0;
  for (int frame = 1 - traits_.delayFrames; frame <= move.LastActive(); ++frame) {
    // The opponent carries on as seen: a jump falls and stops where it lands, a walk or slide
    // keeps its speed.
    if (!airborne || y > 0) x = std::clamp(x + seen.vx, stage.left, stage.right);
    if (airborne && y > 0) {
      vy -= theirs_.gravity;
      y = std::max(0, y + vy);
    }
    if (frame < 1) continue;
    for (const Advance& step : move.advances) {
      if (frame >= step.from && frame <= step.to) advance += step.speed;
    }
    if (frame < move.FirstActive()) continue;
    Box hurt = ToWorld(hurtShape, x, y, -facing);
    for (const FrameBox& box : move.hitBoxes) {
      if (frame < box.from || frame > box.to) continue;
      if (Overlaps(ToWorld(box.box, self_.x + advance * facing, self_.y, facing), hurt)) {
        return true;
      }
    }
  }
  return false;
}

int32_t CpuPlayer::ThreatRange() const {
  int32_t reach = 0;
  for (const MoveContent& move : theirs_.moves) {
    if (move.guard != Guard::Throw && !move.hasProjectile && move.input.stance != Stance::Air) {
      reach = std::max(reach, move.reach);
    }
  }
  return reach + own_.standHurt.x + own_.standHurt.w;
}

bool CpuPlayer::Threatens(const Observation& seen) const {
  if (!Valid(seen)) return false;
  if ((seen.flags & kSeenProjectile) &&
      std::abs(seen.projectileX - self_.x) < distances_.projectileThreat) {
    return true;
  }
  if (seen.move < 0) return false;
  const MoveContent& move = theirs_.moves[seen.move];
  int32_t front = own_.standHurt.x + own_.standHurt.w;
  // A rush reaches as far as it still carries its hit box.
  int32_t reach = move.reach + TravelFrom(move, seen.moveFrame + 1);
  return move.guard != Guard::Throw && !move.hasProjectile && seen.moveFrame <= move.LastActive() &&
         reach + front + distances_.threatMargin >= Distance(seen);
}

bool CpuPlayer::Usable(const MoveContent& move) const {
  if (self_.gauge < move.gaugeCost) return false;
  if (move.gaugeCost > 0 && !traits_.spendsGauge) return false;
  return !move.hasProjectile || self_.projectile.move < 0;
}

PlayerInput CpuPlayer::Perform(int moveIndex) {
  const MoveInput& input = own_.moves[moveIndex].input;
  memory_.scriptLength = 0;
  memory_.scriptPos = 0;
  memory_.planFrames = 0;
  auto queue = [&](PlayerInput bits) { memory_.script[memory_.scriptLength++] = bits; };
  PlayerInput hold = input.stance == Stance::Crouch ? kInputDown : 0;
  PlayerInput buttons = input.anyButton ? (input.buttons & (kInputLP | kInputLK)) : input.buttons;
  int steps = input.motionLength;
  for (int i = 0; i < steps; ++i) {
    PlayerInput direction = FromNumpad(input.motion[i], self_.facing);
    queue(i + 1 == steps ? direction | buttons : direction);
  }
  if (steps == 0) queue(hold | buttons);
  queue(0);  // let go, so the next press is a new one
  return memory_.script[memory_.scriptPos++];
}

PlayerInput CpuPlayer::Backdash() {
  memory_.scriptLength = 0;
  memory_.scriptPos = 0;
  memory_.planFrames = 0;
  PlayerInput back = FromNumpad(4, self_.facing);
  for (PlayerInput bits : {back, PlayerInput{0}, back, PlayerInput{0}}) {
    memory_.script[memory_.scriptLength++] = bits;
  }
  return memory_.script[memory_.scriptPos++];
}

PlayerInput CpuPlayer::Plan(CpuPlan plan, int frames) {
  memory_.plan = plan;
  memory_.planFrames = static_cast<int16_t>(frames);
  return FollowPlan();
}

PlayerInput CpuPlayer::GuardFor(const Observation& seen, int frames) {
  // Down-back stops mids and lows; only a jump or a high move is guarded standing.
  bool high = (seen.flags & kSeenAirborne) ||
              (seen.move >= 0 && theirs_.moves[seen.move].guard == Guard::High);
  memory_.guardHeight = high ? 4 : 1;
  return Plan(CpuPlan::Guard, frames);
}

PlayerInput CpuPlayer::FollowPlan() {
  if (memory_.planFrames <= 0) return 0;
  --memory_.planFrames;
  switch (memory_.plan) {
    case CpuPlan::Approach:
      // A walk stops at the edge of the opponent's reach, to think again there.
      if (Distance(Seen(0)) <= ThreatRange() + distances_.threatMargin) {
        memory_.planFrames = std::min<int16_t>(memory_.planFrames, 2);
      }
      return FromNumpad(6, self_.facing);
    case CpuPlan::Retreat:
      return FromNumpad(4, self_.facing);  // guards too
    case CpuPlan::Guard:
      return FromNumpad(memory_.guardHeight, self_.facing);
    case CpuPlan::Idle:
    case CpuPlan::Wait:
    case CpuPlan::JumpIn:
      break;
  }
  return 0;
}

PlayerInput CpuPlayer::ConsiderCancel() {
  if (self_.connect == Connect::None) {
    memory_.cancelFrom = -1;
    return 0;
  }
  if (memory_.cancelFrom == self_.move) return 0;
  memory_.cancelFrom = self_.move;
  bool allowed = self_.connect == Connect::Hit ? traits_.cancelsOnHit : traits_.cancelsOnBlock;
  if (!allowed) return 0;
  for (const CancelRule& rule : own_.moves[self_.move].cancels) {
    bool fits = self_.connect == Connect::Hit ? rule.onHit : rule.onBlock;
    if (!fits) continue;
    // On hit the biggest affordable follow-up (a super when there is gauge); on block the one
    // with the least recovery, if the opponent cannot punish it.
    int chosen = -1;
    for (int16_t index : rule.into) {
      const MoveContent& next = own_.moves[index];
      if (!Usable(next) || (self_.connect == Connect::Block && !SafeOnBlock(next, Distance(Seen(0))))) continue;
      if (chosen < 0) {
        chosen = index;
      } else if (self_.connect == Connect::Hit) {
        if (next.gaugeCost > own_.moves[chosen].gaugeCost) chosen = index;
      } else if (next.recovery < own_.moves[chosen].recovery) {
        chosen = index;
      }
    }
    if (chosen >= 0) return Perform(chosen);
  }
  return 0;
}

bool CpuPlayer::SafeOnBlock(const MoveContent& move, int32_t distance) const {
  // Blocked on its first active frame, the move leaves this many frames to the opponent...
  const int minus = move.active - 1 + move.recovery - move.blockstun;
  if (minus <= 0) return true;
  // ...who has slid back by the block's pushback meanwhile.
  int32_t slide = 0;
  for (int frame = 0; frame < move.blockstun; ++frame) {
    slide += std::max(0, move.pushback - frame * scope_.Rules().friction);
  }
  const int32_t front = own_.standHurt.x + own_.standHurt.w;
  for (const MoveContent& theirs : theirs_.moves) {
    bool punisher = theirs.input.stance != Stance::Air && theirs.guard != Guard::Throw &&
                    !theirs.hasProjectile && theirs.gaugeCost == 0;
    // A punisher may walk in first with the frames it has to spare.
    int32_t walk = theirs_.walkForward * (minus - theirs.startup);
    if (punisher && theirs.startup < minus && theirs.reach + front + walk >= distance + slide) {
      return false;
    }
  }
  return true;
}

int CpuPlayer::BestHitting(const Observation& seen, int maxStartup, bool quickest,
                           bool safe) const {
  int chosen = -1;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (!Usable(move) || move.input.stance == Stance::Air || move.startup > maxStartup) continue;
    if (move.hasProjectile || move.guard == Guard::Throw || (safe && !SafeOnBlock(move, Distance(seen)))) continue;
    if (chosen >= 0) {
      const MoveContent& best = own_.moves[chosen];
      bool better = quickest ? move.startup < best.startup : move.damage > best.damage;
      if (!better) continue;
    }
    if (WouldHit(static_cast<int>(i), seen)) chosen = static_cast<int>(i);
  }
  return chosen;
}

PlayerInput CpuPlayer::Punish(const Observation& seen) {
  int busy = OpponentBusy(seen);
  // Block stun is no opening: the opponent guards again as it ends.
  const uint16_t closed = kSeenKnocked | kSeenThrown | kSeenBlocking;
  if (busy <= 1 || Jumping(seen) || (seen.flags & closed)) return 0;
  // A move still to come out is guarded, not punished, unless it cannot reach; a projectile's
  // opening is not taken through its shot.
  if (Threatens(seen)) return 0;
  const bool fires = seen.move >= 0 && theirs_.moves[seen.move].hasProjectile;
  if (fires || (seen.flags & kSeenProjectile)) return 0;
  int chosen = BestHitting(seen, busy - 1, false, false);
  if (chosen < 0) {
    // Too far for anything that fits: close the gap while the opening lasts.
    bool worthIt = busy > 12 && Distance(seen) < ThreatRange() + 2 * distances_.spacing +
                                                     own_.walkForward * busy;
    if (worthIt && Decide(kReactPunish, traits_.punishPercent)) {
      return Plan(CpuPlan::Approach, std::min(busy, 8));
    }
    return 0;
  }
  if (!Decide(kReactPunish, traits_.punishPercent)) return 0;
  return Perform(chosen);
}

PlayerInput CpuPlayer::AntiAir(const Observation& seen) {
  if (!Jumping(seen)) return 0;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (!move.antiAir || !Usable(move) || !WouldHit(static_cast<int>(i), seen)) continue;
    if (!Decide(kReactAntiAir, traits_.antiAirPercent)) return 0;
    return Perform(static_cast<int>(i));
  }
  return 0;
}

PlayerInput CpuPlayer::Reversal() {
  int chosen = -1;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    const FrameWindow& strikeProof = move.strikeInvulnerable;
    const bool invincibleAtOnce = strikeProof.from <= 1 && strikeProof.to >= move.startup;
    if (!invincibleAtOnce || !Usable(move) || move.input.stance == Stance::Air) continue;
    if (chosen < 0 || move.damage > own_.moves[chosen].damage) chosen = static_cast<int>(i);
  }
  if (chosen < 0 || !Decide(kReactReversal, traits_.reversalPercent)) return 0;
  return Perform(chosen);
}

PlayerInput CpuPlayer::AirAttack(const Observation& seen) {
  if (memory_.plan != CpuPlan::JumpIn || self_.vy > 0 || self_.airMoveUsed) return 0;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (move.input.stance == Stance::Air && move.reach + distances_.threatMargin >= Distance(seen)) {
      memory_.plan = CpuPlan::Idle;
      return Perform(static_cast<int>(i));
    }
  }
  return 0;
}

PlayerInput CpuPlayer::CloseRange(const Observation& seen) {
  Pcg32& random = scope_.state.random;
  const bool opponentFree = OpponentBusy(seen) <= 0 && seen.move < 0;
  // Just out of block or hit stun, the opponent acts first: guard, or get out.
  if (memory_.freeFrames < 4 && !opponentFree) {
    if (random.Chance(traits_.guardPercent)) {
      return GuardFor(seen, static_cast<int>(8 + random.Below(8)));
    }
    if (random.Chance(traits_.backdashPercent)) return Backdash();
  }
  int throwMove = -1;
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    if (own_.moves[i].guard == Guard::Throw && Usable(own_.moves[i])) {
      throwMove = static_cast<int>(i);
    }
  }
  // A free opponent walking in is after a throw or a close hit: strike it on the way in.
  const bool walkingIn = opponentFree && (seen.x < self_.x ? seen.vx > 0 : seen.vx < 0);
  if (walkingIn && random.Chance(traits_.pokePercent)) {
    int quick = BestHitting(seen, 8, true, true);
    if (quick >= 0) return Perform(quick);
  }
  uint32_t roll = random.Below(100);
  int throwChance = traits_.throwPercent * (opponentFree ? 2 : 1);
  if (throwMove >= 0 && static_cast<int>(roll) < throwChance && WouldHit(throwMove, seen)) {
    return Perform(throwMove);
  }
  if (static_cast<int>(roll) < throwChance + traits_.pokePercent / 2) {
    int quick = BestHitting(seen, 8, true, true);
    if (quick >= 0) return Perform(quick);
  }
  // Inside the opponent's reach and out of its own: guard first, and step in between.
  if (random.Chance(traits_.guardPercent)) {
    return GuardFor(seen, static_cast<int>(6 + random.Below(12)));
  }
  if (random.Chance(traits_.backdashPercent)) return Backdash();
  return Plan(random.Chance(60) ? CpuPlan::Approach : CpuPlan::Retreat,
              static_cast<int>(2 + random.Below(4)));
}

PlayerInput CpuPlayer::Neutral(const Observation& seen) {
  Pcg32& random = scope_.state.random;
  const int32_t distance = Distance(seen);
  const int32_t threat = ThreatRange();
  if (distance <= threat + distances_.threatMargin) return CloseRange(seen);
  // Outside the opponent's reach: poke where a walk brings them, fire, jump in, or space.
  if (random.Chance(traits_.pokePercent / 3)) {
    int poke = BestHitting(seen, 14, false, true);
    if (poke >= 0) return Perform(poke);
  }
  for (size_t i = 0; i < own_.moves.size(); ++i) {
    const MoveContent& move = own_.moves[i];
    if (move.hasProjectile && Usable(move) && distance > distances_.zoningDistance &&
        random.Chance(20)) {
      return Perform(static_cast<int>(i));
    }
  }
  if (distance > distances_.jumpInNear && distance < distances_.jumpInFar &&
      random.Chance(traits_.jumpInPercent)) {
    memory_.plan = CpuPlan::JumpIn;
    memory_.planFrames = 0;
    return FromNumpad(9, self_.facing);
  }
  // Hover about the edge of the opponent's reach, stepping in and out so a poke whiffs.
  const int32_t edge = threat + distances_.spacing;
  uint32_t roll = random.Below(100);
  if (distance > edge + distances_.spacing) {
    return Plan(roll < 80 ? CpuPlan::Approach : CpuPlan::Wait, static_cast<int>(6 + random.Below(10)));
  }
  return Plan(roll < 35   ? CpuPlan::Approach
              : roll < 70 ? CpuPlan::Retreat
                          : CpuPlan::Wait,
              4 + random.Below(8));
}

PlayerInput CpuPlayer::Think() {
  Observe();
  if (scope_.state.phase != RoundPhase::Fight) {
    memory_.scriptLength = memory_.scriptPos = 0;
    memory_.planFrames = 0;
    return 0;
  }
  if (memory_.scriptPos < memory_.scriptLength) return memory_.script[memory_.scriptPos++];
  Observation seen = Seen(0);
  if (!Valid(seen)) return 0;
  // Each new move or jump of the opponent's gets its own rolls.
  if (!Continues(seen, Seen(1))) memory_.rolled = memory_.accepted = 0;
  if (self_.thrownFrames > 0) {
    bool justGrabbed = self_.thrownFrames == scope_.Rules().throwEscapeFrames;
    bool escape = justGrabbed && scope_.state.random.Chance(traits_.throwEscapePercent);
    return escape ? kInputThrow : 0;
  }
  if (self_.move >= 0 && self_.moveFrame < own_.moves[self_.move].Total()) {
    memory_.freeFrames = 0;
    return ConsiderCancel();
  }
  bool stunned = self_.hitstun > 0 || self_.knockdown > 0 || self_.blockstun > 0 ||
                 self_.airHit || self_.hitstop > 0;
  if (stunned) {
    memory_.freeFrames = 0;
    memory_.planFrames = 0;
    // Holding guard through block stun keeps the next hit of a string blocked.
    if (self_.blockstun > 0 || Decide(kReactGuard, traits_.guardPercent)) {
      return FromNumpad(memory_.guardHeight ? memory_.guardHeight : 1, self_.facing);
    }
    return 0;
  }
  if (self_.airborne) return AirAttack(seen);
  if (memory_.freeFrames < 255) ++memory_.freeFrames;
  if (PlayerInput punish = Punish(seen)) return punish;
  if (PlayerInput antiAir = AntiAir(seen)) return antiAir;
  if (Threatens(seen) || (Jumping(seen) && Distance(seen) < ThreatRange() * 2)) {
    if (memory_.freeFrames < 3 && Threatens(seen)) {
      if (PlayerInput reversal = Reversal()) return reversal;
    }
    if (Decide(kReactGuard, traits_.guardPercent)) return GuardFor(seen, static_cast<int>(10));
  }
  if (memory_.planFrames > 0) return FollowPlan();
  return Neutral(seen);
}

}  // namespace rb::fighting
