/*
 * Steps one fighter through a frame as a chain of early returns: hitstop, throws, air hits,
 * knockdown, landing, pre-jump and stun each use up the frame before neutral input is read. A
 * fighter past them all may cancel or end its move, start something new, advance the move and then
 * travel by its velocity. Everything is kept in the shared fighter state, where a move index of -1
 * means no move is running.
 */
#include "fighting/battle/FighterControl.h"

#include <algorithm>

namespace rb::fighting {
namespace {

bool IsDown(int direction) { return direction >= 1 && direction <= 3; }
bool IsUp(int direction) { return direction >= 7; }

}  // namespace

void FighterControl::FaceOpponent() {
  const FighterState& other = scope_.Opponent(side_);
  if (!Free() || fighter_.airborne || fighter_.dashFrames > 0 || fighter_.move >= 0) return;
  // Facing multiplies speeds, so it must stay 1 or -1; at equal x the old value is kept.
  if (other.x != fighter_.x) fighter_.facing = other.x > fighter_.x ? 1 : -1;
}

// Leaves out a running move, a dash and being airborne, which FaceOpponent tests itself.
bool FighterControl::Free() const {
  return fighter_.hitstun == 0 && fighter_.blockstun == 0 && fighter_.knockdown == 0 &&
         fighter_.landing == 0 && fighter_.preJump == 0 && fighter_.airHit == 0 &&
         fighter_.thrownFrames == 0 && fighter_.throwingFrames == 0;
}

void FighterControl::Update(bool control) {
  InputReader reader = scope_.Reader(side_);
  if (fighter_.hitstop > 0) {
    // Frozen by a hit; a cancel entered now starts as soon as the freeze ends.
    --fighter_.hitstop;
    // A move started by a cancel during the freeze waits at frame 0, so it is not tested for a
    // further cancel.
    if (control && fighter_.move >= 0 && fighter_.moveFrame > 0) TryCancel(reader);
    return;
  }
  if (fighter_.throwProtect > 0) --fighter_.throwProtect;
  if (fighter_.thrownFrames > 0 || fighter_.throwingFrames > 0) return;  // Combat holds these
  if (fighter_.airHit) {
    Fall();
    return;
  }
  if (fighter_.knockdown > 0) {
    // Set after this frame's countdown above, so the protection loses nothing on the frame it is
    // granted.
    if (--fighter_.knockdown == 0) fighter_.throwProtect = scope_.Rules().wakeThrowProtection;
    return;
  }
  if (fighter_.landing > 0) {
    --fighter_.landing;
    return;
  }
  if (fighter_.preJump > 0) {
    if (--fighter_.preJump == 0) {
      TakeOff();
      Fall();
    }
    return;
  }
  // The frame that counts down to 0 is still spent here: hitstun 3 takes three updates, and input
  // is read on the fourth.
  if (fighter_.hitstun > 0 || fighter_.blockstun > 0) {
    if (fighter_.hitstun > 0) --fighter_.hitstun;
    if (fighter_.blockstun > 0) --fighter_.blockstun;
    Slide();
    return;
  }
  // Combo and juggle counts last only while one of the states above holds the fighter.
  fighter_.blocking = 0;
  fighter_.comboHits = 0;
  fighter_.comboDamage = 0;
  fighter_.juggle = 0;
  if (fighter_.dashFrames > 0) {
    // A dash of 3 frames moves three times: at the end of the update that started it, then at 2
    // and at 1. At 0 it falls through.
    if (--fighter_.dashFrames > 0) {
      fighter_.x += fighter_.vx;
      return;
    }
    fighter_.vx = 0;  // the dash is over; the fighter acts again on this frame
  }
  if (fighter_.move >= 0) {
    bool cancelled = control && TryCancel(reader);
    // With a total of 20, frames 1 to 20 are played and the next update ends the move, then reads
    // input at once, so no idle frame follows.
    if (!cancelled && fighter_.moveFrame >= content_.moves[fighter_.move].Total()) EndMove();
  }
  if (fighter_.move < 0 && control) ReadNeutral(reader);
  // Nothing else clears a walk's speed when input is off; an airborne fighter keeps its arc.
  if (fighter_.move < 0 && !control && !fighter_.airborne) fighter_.vx = 0;
  if (fighter_.move >= 0) AdvanceMove();
  if (fighter_.airborne) {
    Fall();
  } else {
    fighter_.x += fighter_.vx;
  }
}

// Moves come first, then dashes, then jumping, crouching and walking. In the air only a move can
// start.
void FighterControl::ReadNeutral(InputReader& reader) {
  int direction = reader.Direction();
  if (TryStartMove(reader, nullptr)) return;
  if (fighter_.airborne) return;
  const BattleRules& rules = scope_.Rules();
  for (int dash : {6, 4}) {
    if (reader.DashTapped(dash, rules.dashWindow)) {
      const DashContent& content = dash == 6 ? content_.dashForward : content_.dashBack;
      int direction = dash == 6 ? 1 : -1;
      fighter_.dashFrames = content.frames;
      // Directions are relative to facing: a back dash (-1) while facing left (-1) gives a
      // positive speed, to the right.
      fighter_.vx = content.speed * direction * fighter_.facing;
      fighter_.crouching = 0;
      return;
    }
  }
  fighter_.crouching = IsDown(direction) ? 1 : 0;
  if (IsUp(direction)) {
    // Maps 7, 8, 9 to -1, 0, 1: for 9, (9 - 1) % 3 - 1 = 1. TakeOff applies the facing.
    fighter_.jumpDirection = static_cast<int8_t>((direction - 1) % 3 - 1);
    fighter_.crouching = 0;
    fighter_.vx = 0;
    fighter_.preJump = content_.preJump;
    // Update counts down only a pre-jump above 0, so a zero one must leave the ground here.
    if (fighter_.preJump == 0) TakeOff();
    return;
  }
  if (fighter_.crouching || direction == 5)
    fighter_.vx = 0;
  else if (direction == 6)
    fighter_.vx = content_.walkForward * fighter_.facing;
  else if (direction == 4)
    fighter_.vx = -content_.walkBack * fighter_.facing;
}

bool FighterControl::CanStart(const MoveContent& move, int direction) const {
  bool grounded = !fighter_.airborne;
  switch (move.input.stance) {
    case Stance::Stand:
      if (!grounded || IsDown(direction)) return false;
      break;
    case Stance::Crouch:
      if (!grounded || !IsDown(direction)) return false;
      break;
    case Stance::Ground:
      if (!grounded) return false;
      break;
    case Stance::Air:
      // One air move per jump; Land clears the flag.
      if (grounded || fighter_.airMoveUsed) return false;
      break;
  }
  if (fighter_.gauge < move.gaugeCost) return false;
  return !move.hasProjectile || fighter_.projectile.move < 0;
}

// The first entry of inputOrder that passes wins, so its order is the priority between overlapping
// inputs. With a cancel rule, only the moves it lists are considered.
bool FighterControl::TryStartMove(InputReader& reader, const CancelRule* cancel) {
  int direction = reader.Direction();
  for (int16_t index : content_.inputOrder) {
    if (cancel &&
        std::find(cancel->into.begin(), cancel->into.end(), index) == cancel->into.end()) {
      continue;
    }
    const MoveContent& move = content_.moves[index];
    if (!CanStart(move, direction)) continue;
    if (!reader.TakeMove(move.input, scope_.Rules().inputBufferFrames)) continue;
    StartMove(index);
    return true;
  }
  return false;
}

bool FighterControl::TryCancel(InputReader& reader) {
  const MoveContent& move = content_.moves[fighter_.move];
  for (const CancelRule& rule : move.cancels) {
    bool connected = (rule.onHit && fighter_.connect == Connect::Hit) ||
                     (rule.onBlock && fighter_.connect == Connect::Block);
    // Both ends of the window count. StartMove resets the connection, so each move must touch the
    // opponent itself before it can cancel.
    if (!connected || fighter_.moveFrame < rule.from || fighter_.moveFrame > rule.to) continue;
    if (TryStartMove(reader, &rule)) return true;
  }
  return false;
}

void FighterControl::StartMove(int index) {
  const MoveContent& move = content_.moves[index];
  fighter_.move = static_cast<int16_t>(index);
  fighter_.moveFrame = 0;
  fighter_.connect = Connect::None;
  fighter_.armorUsed = 0;
  fighter_.dashFrames = 0;
  // CanStart has already checked the cost. Gauge 50, cost 30 and gain 5 leave 25, capped at the
  // maximum.
  fighter_.gauge = std::min(content_.gaugeMax, fighter_.gauge - move.gaugeCost + move.gaugeOnWhiff);
  if (move.input.stance == Stance::Air) {
    fighter_.airMoveUsed = 1;
  } else {
    fighter_.crouching = move.input.stance == Stance::Crouch ? 1 : 0;
    fighter_.vx = 0;
  }
}

void FighterControl::EndMove() {
  fighter_.move = -1;
  fighter_.moveFrame = 0;
  fighter_.connect = Connect::None;
}

void FighterControl::AdvanceMove() {
  // StartMove leaves 0 and this runs in the same update outside hitstop, so the first played frame
  // is 1.
  ++fighter_.moveFrame;
  const MoveContent& move = content_.moves[fighter_.move];
  if (!fighter_.airborne) {
    fighter_.vx = 0;
    for (const Advance& advance : move.advances) {
      if (fighter_.moveFrame >= advance.from && fighter_.moveFrame <= advance.to) {
        // Where advance windows overlap, the last one listed sets the speed; they do not add up.
        fighter_.vx = advance.speed * fighter_.facing;
      }
    }
  }
  if (move.hasProjectile && fighter_.moveFrame == move.projectile.frame) {
    fighter_.projectile =
        ProjectileState{fighter_.x, fighter_.y, move.projectile.speed * fighter_.facing,
                        fighter_.move, move.projectile.lifetime};
    scope_.events.Add({BattleEventType::ProjectileFired, static_cast<int8_t>(side_), fighter_.move,
                       0, 0, fighter_.x, fighter_.y});
  }
}

void FighterControl::TakeOff() {
  fighter_.airborne = 1;
  fighter_.vy = content_.jumpUp;
  fighter_.vx = fighter_.jumpDirection * content_.jumpForward * fighter_.facing;
}

// Moves first, then slows without crossing zero: speed 5 with friction 3 travels 5, then 2, then
// stops.
void FighterControl::Slide() {
  fighter_.x += fighter_.vx;
  int32_t friction = scope_.Rules().friction;
  if (fighter_.vx > 0) fighter_.vx = std::max(0, fighter_.vx - friction);
  if (fighter_.vx < 0) fighter_.vx = std::min(0, fighter_.vx + friction);
}

void FighterControl::Fall() {
  // Gravity applies before the movement, so a jump of 10 with gravity 2 rises 8 on its first
  // frame.
  fighter_.vy -= content_.gravity;
  fighter_.x += fighter_.vx;
  fighter_.y += fighter_.vy;
  // Requiring downward speed lets a fighter at ground height still rise.
  if (fighter_.y <= 0 && fighter_.vy < 0) Land();
}

void FighterControl::Land() {
  fighter_.y = 0;
  fighter_.vy = 0;
  fighter_.vx = 0;
  fighter_.airborne = 0;
  fighter_.airMoveUsed = 0;
  if (fighter_.airHit) {
    const BattleRules& rules = scope_.Rules();
    fighter_.airHit = 0;
    fighter_.knockdown =
        fighter_.fall == Knockdown::Hard ? rules.knockdownFrames : rules.softKnockdownFrames;
    fighter_.fall = Knockdown::None;
    return;
  }
  if (fighter_.move >= 0) {
    const MoveContent& move = content_.moves[fighter_.move];
    // A move of any other stance keeps running through the landing.
    if (move.input.stance == Stance::Air) {
      // Landing cuts the air move short and leaves its landing recovery.
      fighter_.landing = move.landingRecovery;
      EndMove();
    }
  }
}

}  // namespace rb::fighting
