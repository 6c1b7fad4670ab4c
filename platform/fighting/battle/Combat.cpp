/*
 * Works out what the two fighters do to each other: hits, blocks, throws, projectile flight and
 * keeping the bodies apart. ResolveContact looks for a strike from both sides before it applies
 * either, so both can land on the same frame. A throw spans several frames: StartThrow sets a
 * counter on both fighters, UpdateThrows counts it down, and EscapeThrow or LandThrow ends it.
 * State, content, input and events are all reached through scope_, and the results are left in the
 * fighters' fields and the event list.
 */
#include "fighting/battle/Combat.h"

#include <algorithm>
#include <cstdlib>

#include "fighting/battle/Boxes.h"

namespace rb::fighting {
namespace {

int32_t Middle(int32_t a, int32_t size) { return a + size / 2; }

// Expects boxes that overlap; for others the width or height would come out zero or negative.
Box Intersection(const Box& a, const Box& b) {
  int32_t left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
  int32_t right = std::min(a.x + a.w, b.x + b.w), top = std::min(a.y + a.h, b.y + b.h);
  return Box{left, bottom, right - left, top - bottom};
}

}  // namespace

PlayerInput Combat::HeldNow(int side) { return scope_.Reader(side).Held(scope_.state.frame); }

// Gives the sign of the stage direction leading away from fromX, used for knockback and for
// reading "back". When both stand on the same x, it is the direction behind the defender's facing.
int Combat::AwayFrom(int defender, int32_t fromX) const {
  const FighterState& fighter = scope_.state.fighters[defender];
  if (fighter.x == fromX) return -fighter.facing;
  return fighter.x > fromX ? 1 : -1;
}

// The escape is tested before the countdown, so a press still counts on the last frame. With
// thrownFrames at 7, the seventh call without an escape brings it to 0 and lands the throw. Only
// the held side's counter is counted down here; LandThrow and EscapeThrow clear the thrower's.
void Combat::UpdateThrows() {
  for (int defender = 0; defender < 2; ++defender) {
    FighterState& held = scope_.Fighter(defender);
    if (held.thrownFrames == 0) continue;
    InputReader reader = scope_.Reader(defender);
    if (reader.TakeButtons(kInputThrow, 0)) {
      EscapeThrow(defender);
    } else if (--held.thrownFrames == 0) {
      LandThrow(1 - defender);
    }
  }
}

// A projectile moves first and is then checked for its lifetime and the stage edges, so one with a
// single frame left moves once more and is gone. Setting move to -1 is what removes it.
void Combat::MoveProjectiles() {
  const StageContent& stage = scope_.content.stage;
  for (int side = 0; side < 2; ++side) {
    ProjectileState& projectile = scope_.Fighter(side).projectile;
    if (projectile.move < 0) continue;
    projectile.x += projectile.vx;
    bool offStage = projectile.x < stage.left || projectile.x > stage.right;
    if (--projectile.framesLeft <= 0 || offStage) projectile.move = -1;
  }
  // The boxes are taken after both projectiles have moved, so the order of the sides does not
  // matter. One that was just removed has no box and cannot cancel the other.
  auto first = ProjectileBox(scope_.Fighter(0), scope_.Content(0));
  auto second = ProjectileBox(scope_.Fighter(1), scope_.Content(1));
  if (first && second && Overlaps(*first, *second)) {
    scope_.Fighter(0).projectile.move = -1;
    scope_.Fighter(1).projectile.move = -1;
  }
}

bool Combat::Throwable(int defender) const {
  const FighterState& fighter = scope_.state.fighters[defender];
  const FighterContent& content = scope_.Content(defender);
  // Knockdown has no test of its own here: CurrentHurtBox returns nothing for a fighter that is
  // down, and the last condition turns that into a refusal.
  return !fighter.airborne && !fighter.airHit && fighter.hitstun == 0 && fighter.blockstun == 0 &&
         fighter.thrownFrames == 0 && fighter.throwingFrames == 0 &&
         !ThrowInvulnerable(fighter, content) && CurrentHurtBox(fighter, content).has_value();
}

// Block stun is not among the conditions, so a fighter already blocking can block the next hit
// too, as long as the direction is held. Being in a move of its own rules blocking out.
bool Combat::Blocks(int defender, Guard guard, int32_t fromX) {
  const FighterState& fighter = scope_.state.fighters[defender];
  bool ready = !fighter.airborne && fighter.hitstun == 0 && fighter.knockdown == 0 &&
               fighter.dashFrames == 0 && fighter.move < 0 && fighter.landing == 0 &&
               fighter.preJump == 0;
  if (!ready || guard == Guard::Throw) return false;
  // Comes after the readiness test, so the dummy cannot guard while it is airborne, stunned or
  // attacking, and the random mode draws a number only when a block is possible. The dummy's guard
  // ignores high and low.
  if (defender == 1 && TrainingGuards()) return true;
  // "Back" is away from where the attack comes from, whichever way the fighter faces.
  int towardAttack = -AwayFrom(defender, fromX);
  int direction = Numpad(HeldNow(defender), towardAttack);
  // Standing back stops everything but low attacks, and down-back everything but high ones. Throws
  // were already refused above.
  if (direction == 4) return guard != Guard::Low;
  if (direction == 1) return guard != Guard::High;
  return false;
}

bool Combat::TrainingGuards() {
  TrainingState& training = scope_.state.training;
  if (!training.active) return false;
  switch (training.guard) {
    case GuardMode::None:
      return false;
    case GuardMode::All:
      return true;
    case GuardMode::AfterFirstHit:
      return training.guardFor > 0;
    case GuardMode::Random:
      // The draw advances the generator inside the battle state, so an extra call would change the
      // numbers drawn later in the fight.
      return scope_.state.random.Chance(50);
  }
  return false;
}

// The pass-through cases come before Blocks, so an attack that cannot touch the target does not
// use up a random guard draw. For the juggle test with a limit of 6 and 4 already spent, a move
// costing 2 still hits (6 is not above 6), while one costing 3 passes through.
Combat::Contact Combat::Judge(int attacker, const MoveContent& move, int32_t fromX) {
  int defender = 1 - attacker;
  const FighterState& target = scope_.state.fighters[defender];
  if (StrikeInvulnerable(target, scope_.Content(defender))) return Contact::None;
  if (target.airHit && target.juggle + move.juggleCost > scope_.Rules().juggleLimit) {
    return Contact::None;  // past the juggle limit the hit passes through
  }
  return Blocks(defender, move.guard, fromX) ? Contact::Block : Contact::Hit;
}

// Finds at most one strike for the attacker, with the body's attack taking precedence over its
// projectile. It does not change the fighters; that is left to ResolveContact.
Combat::Strike Combat::FindStrike(int attacker) {
  FighterState& fighter = scope_.Fighter(attacker);
  const FighterContent& content = scope_.Content(attacker);
  int defender = 1 - attacker;
  std::optional<Box> hurt = CurrentHurtBox(scope_.Fighter(defender), scope_.Content(defender));
  Strike strike;
  if (!hurt) return strike;
  // Hitstop suspends only the body's attack; a projectile in flight can still connect.
  if (fighter.move >= 0 && fighter.hitstop == 0) {
    const MoveContent& move = content.moves[fighter.move];
    // A multi-hit move hits again `hitEvery` frames after its last hit or block.
    bool ready = fighter.connect == Connect::None ||
                 (move.hitEvery > 0 && fighter.moveFrame >= fighter.connectFrame + move.hitEvery);
    // A move that has already connected must not hit again on its remaining active frames. With
    // hitEvery at 6 and the last contact on frame 10, it is ready again on frame 16.
    if (!ready) return ProjectileStrike(attacker, *hurt);
    bool active = fighter.moveFrame >= move.FirstActive() && fighter.moveFrame <= move.LastActive();
    if (move.guard == Guard::Throw) {
      const FighterState& target = scope_.Fighter(defender);
      // Throws compare the distance between the two x positions instead of using a hit box; the
      // hurt box is passed on only as the place of contact.
      if (active && !fighter.airborne && Throwable(defender) &&
          std::abs(target.x - fighter.x) <= move.throwRange) {
        strike = Strike{Contact::Throw, fighter.move, false, *hurt};
      }
      return strike;
    }
    std::optional<Box> hit = CurrentHitBox(fighter, content);
    if (hit && Overlaps(*hit, *hurt)) {
      strike =
          Strike{Judge(attacker, move, fighter.x), fighter.move, false, Intersection(*hit, *hurt)};
      // An attack that passed through the target leaves the projectile its chance below.
      if (strike.contact != Contact::None) return strike;
    }
  }
  return ProjectileStrike(attacker, *hurt);
}

Combat::Strike Combat::ProjectileStrike(int attacker, const Box& hurt) {
  const FighterState& fighter = scope_.Fighter(attacker);
  const FighterContent& content = scope_.Content(attacker);
  std::optional<Box> shot = ProjectileBox(fighter, content);
  if (!shot || !Overlaps(*shot, hurt)) return Strike{};
  // The move comes from the projectile, not from the fighter, who may be in another move or none
  // by now. Judge likewise gets the projectile's x, so the defender must hold away from the shot,
  // not from the one who fired it.
  const MoveContent& move = content.moves[fighter.projectile.move];
  return Strike{Judge(attacker, move, fighter.projectile.x), fighter.projectile.move, true,
                Intersection(*shot, hurt)};
}

void Combat::ResolveContact() {
  // Both strikes must be found before either is applied: ApplyHit clears the target's move, which
  // would erase the other side's attack. For the same reason a strike carries its own move index.
  std::array<Strike, 2> strikes{FindStrike(0), FindStrike(1)};
  if (strikes[0].contact == Contact::Throw && strikes[1].contact == Contact::Throw) {
    // Both grabbed at once: the throws cancel out like an escape.
    EscapeThrow(1);
    return;
  }
  for (int attacker = 0; attacker < 2; ++attacker) {
    const Strike& strike = strikes[attacker];
    if (strike.contact == Contact::None) continue;
    const MoveContent& move = scope_.Content(attacker).moves[strike.move];
    if (strike.contact == Contact::Throw) {
      // A throw loses to a strike made on the same frame: if side 0 throws while side 1 hits, only
      // the hit is applied.
      if (strikes[1 - attacker].contact == Contact::None) StartThrow(attacker);
    } else if (strike.contact == Contact::Hit) {
      ApplyHit(attacker, move, strike.move, strike.where, strike.projectile);
    } else {
      ApplyBlock(attacker, move, strike.move, strike.where, strike.projectile);
    }
  }
}

// Takes the attacker's index; the damage goes to the opponent, whose life stops at 0.
void Combat::DealDamage(int attacker, int32_t damage) {
  FighterState& target = scope_.Opponent(attacker);
  target.life = std::max(0, target.life - damage);
}

void Combat::GainGauge(int side, int32_t amount) {
  FighterState& fighter = scope_.Fighter(side);
  fighter.gauge = std::min(scope_.Content(side).gaugeMax, fighter.gauge + amount);
}

// Applies a clean hit: damage, gauge, the end of whatever the target was doing, and then either a
// juggle or ground hitstun. The old hitstun, airHit and move of the target are read first, because
// combo and counter detection depend on them and they are overwritten further down.
void Combat::ApplyHit(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                      bool projectile) {
  int defender = 1 - attacker;
  FighterState& source = scope_.Fighter(attacker);
  FighterState& target = scope_.Fighter(defender);
  int32_t fromX = projectile ? source.projectile.x : source.x;
  int away = AwayFrom(defender, fromX);
  const BattleRules& rules = scope_.Rules();
  // A projectile's owner is neither frozen nor marked as connected. This runs before the armor
  // test, so an absorbed strike also counts as a contact and still gives the attacker hitstop.
  if (!projectile) {
    source.connect = Connect::Hit;
    source.connectFrame = source.moveFrame;
    source.hitstop = move.hitstop;
  }
  if (Armored(defender)) {
    AbsorbHit(attacker, move, moveIndex, where, projectile);
    return;
  }
  bool inCombo = target.hitstun > 0 || target.airHit;
  const MoveContent* targetMove =
      target.move >= 0 ? &scope_.Content(defender).moves[target.move] : nullptr;
  // A counter hit catches the target in its move's startup: with the first active frame at 5,
  // being hit on frame 3 counts and on frame 5 does not.
  bool counter = !inCombo && targetMove && target.moveFrame < targetMove->FirstActive();
  int hits = inCombo ? target.comboHits + 1 : 1;
  int32_t damage = ScaledDamage(move.damage, ComboScalePercent(rules, hits),
                                scope_.state.setup.sides[attacker].damagePercent);
  if (counter) damage = ScaledDamage(damage, rules.counterDamagePercent, 100);
  DealDamage(attacker, damage);
  // Only the last hit of a multi-hit move launches or knocks down; the ones before hold the
  // target in place for it.
  bool lastHit =
      projectile || move.hitEvery == 0 || source.moveFrame + move.hitEvery > move.LastActive();
  // With hitEvery at 4 and the last active frame at 12, a hit on frame 8 is not the last, since
  // frame 12 can still hit; one on frame 9 is. A projectile's hit counts as the last.
  bool launches = lastHit && move.launches;
  Knockdown knockdown = lastHit ? move.knockdown : Knockdown::None;
  target.comboHits = static_cast<int16_t>(hits);
  target.comboDamage = (hits == 1 ? 0 : target.comboDamage) + damage;
  GainGauge(attacker, move.gaugeOnHit);
  target.hitstop = move.hitstop;
  target.move = -1;
  target.moveFrame = 0;
  target.connect = Connect::None;
  target.dashFrames = 0;
  target.blockstun = 0;
  target.blocking = 0;
  target.landing = 0;
  target.preJump = 0;
  // A grounded target takes this branch too when the move launches or knocks down, and is then
  // treated as airborne.
  if (target.airborne || launches || knockdown != Knockdown::None) {
    // A first air hit starts the count from 0. A knockdown move sets it past the limit instead, so
    // Judge lets later hits pass through for as long as the target stays in this air hit.
    int16_t juggle = target.airHit ? target.juggle : 0;
    target.juggle = knockdown == Knockdown::None ? static_cast<int16_t>(juggle + move.juggleCost)
                                                 : static_cast<int16_t>(rules.juggleLimit + 1);
    // A juggle or an air hit ends in a soft knockdown unless the move's is harder.
    target.fall = std::max(knockdown, Knockdown::Soft);
    target.airHit = 1;
    target.airborne = 1;
    target.crouching = 0;
    // In the air airHit, not hitstun, keeps the combo going; inCombo accepts either.
    target.hitstun = 0;
    target.vx = move.airKnockX * away;
    target.vy = move.airKnockY;
  } else {
    target.hitstun = static_cast<int16_t>(move.hitstun + (counter ? rules.counterHitstun : 0));
    target.vx = move.pushback * away;
  }
  if (projectile) source.projectile.move = -1;
  scope_.events.Add({BattleEventType::Hit, static_cast<int8_t>(attacker), moveIndex, damage, hits,
                     Middle(where.x, where.w), Middle(where.y, where.h),
                     counter ? kEventCounterHit : uint8_t{0}});
}

// Armor takes one hit per move: armorUsed closes it even if its frames are still running.
bool Combat::Armored(int defender) const {
  const FighterState& target = scope_.state.fighters[defender];
  if (target.move < 0 || target.armorUsed) return false;
  return scope_.Content(defender).moves[target.move].armor.Contains(target.moveFrame);
}

// The target keeps its move, and its combo count and velocity are untouched, which is why the
// event reports 0 hits. Damage is not scaled by a combo and the attacker gains half the gauge. The
// attacker's own hitstop was already set by ApplyHit.
void Combat::AbsorbHit(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                       bool projectile) {
  FighterState& source = scope_.Fighter(attacker);
  FighterState& target = scope_.Opponent(attacker);
  int32_t damage = ScaledDamage(move.damage, 100, scope_.state.setup.sides[attacker].damagePercent);
  DealDamage(attacker, damage);
  GainGauge(attacker, move.gaugeOnHit / 2);
  target.armorUsed = 1;
  target.hitstop = move.hitstop;
  if (projectile) source.projectile.move = -1;
  scope_.events.Add({BattleEventType::Hit, static_cast<int8_t>(attacker), moveIndex, damage, 0,
                     Middle(where.x, where.w), Middle(where.y, where.h), kEventArmored});
}

void Combat::ApplyBlock(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                        bool projectile) {
  int defender = 1 - attacker;
  FighterState& source = scope_.Fighter(attacker);
  FighterState& target = scope_.Fighter(defender);
  int32_t fromX = projectile ? source.projectile.x : source.x;
  int32_t chip =
      move.chip > 0 ? ScaledDamage(move.chip, 100, scope_.state.setup.sides[attacker].damagePercent)
                    : 0;
  DealDamage(attacker, chip);
  GainGauge(attacker, move.gaugeOnHit / 2);
  target.blockstun = move.blockstun;
  target.blocking = 1;
  target.hitstop = move.hitstop;
  // Follows the held input, so the hurt box during block stun matches a standing or crouching
  // guard.
  target.crouching = (HeldNow(defender) & kInputDown) ? 1 : 0;
  target.vx = move.pushback * AwayFrom(defender, fromX);
  if (projectile) {
    source.projectile.move = -1;
  } else {
    source.connect = Connect::Block;
    source.connectFrame = source.moveFrame;
    source.hitstop = move.hitstop;
  }
  scope_.events.Add({BattleEventType::Block, static_cast<int8_t>(attacker), moveIndex, chip, 0,
                     Middle(where.x, where.w), Middle(where.y, where.h)});
}

// The thrower keeps its move, because LandThrow reads damage and knockback from it. While the
// counters run neither fighter has a hurt box, so no strike can interrupt the throw.
void Combat::StartThrow(int attacker) {
  FighterState& source = scope_.Fighter(attacker);
  FighterState& target = scope_.Opponent(attacker);
  // At least 1, because UpdateThrows takes 0 to mean that no throw is going on, and such a throw
  // would never land.
  int16_t window = std::max<int16_t>(1, scope_.Rules().throwEscapeFrames);
  source.connect = Connect::Hit;
  source.throwingFrames = window;
  target.thrownFrames = window;
  target.move = -1;
  target.moveFrame = 0;
  target.dashFrames = 0;
  target.preJump = 0;
  target.vx = 0;
  source.vx = 0;
}

// Needs the thrower's move to be set still. The held side's counter has already reached 0 in
// UpdateThrows, so only the thrower's is cleared.
void Combat::LandThrow(int attacker) {
  FighterState& source = scope_.Fighter(attacker);
  FighterState& target = scope_.Opponent(attacker);
  const MoveContent& move = scope_.Content(attacker).moves[source.move];
  source.throwingFrames = 0;
  int32_t damage = ScaledDamage(move.damage, 100, scope_.state.setup.sides[attacker].damagePercent);
  DealDamage(attacker, damage);
  GainGauge(attacker, move.gaugeOnHit);
  target.comboHits = 1;
  target.comboDamage = damage;
  target.airHit = 1;
  target.airborne = 1;
  target.crouching = 0;
  // Past the limit, so the thrown fighter cannot be juggled on its way down.
  target.juggle = static_cast<int16_t>(scope_.Rules().juggleLimit + 1);
  target.fall = Knockdown::Hard;
  int away = AwayFrom(1 - attacker, source.x);
  target.vx = move.airKnockX * away;
  target.vy = move.airKnockY;
  scope_.events.Add({BattleEventType::Hit, static_cast<int8_t>(attacker), source.move, damage, 1,
                     (source.x + target.x) / 2,
                     target.y + scope_.Content(1 - attacker).pushHeight / 2});
}

// Also called for two simultaneous throws, when no counters have been set yet; clearing them then
// changes nothing. The connect value marks the throw as spent.
void Combat::EscapeThrow(int defender) {
  FighterState& held = scope_.Fighter(defender);
  FighterState& thrower = scope_.Opponent(defender);
  held.thrownFrames = 0;
  thrower.throwingFrames = 0;
  thrower.connect = Connect::Block;
  held.move = -1;
  held.moveFrame = 0;
  // Both are knocked a step apart and recover together.
  int16_t recovery = std::max<int16_t>(1, scope_.Rules().throwEscapeFrames);
  int away = AwayFrom(defender, thrower.x);
  // With 7 escape frames the held side gets 14 frames of block stun; the floor of 1 above
  // guarantees at least 2.
  held.blockstun = static_cast<int16_t>(recovery * 2);
  held.vx = 4 * kSubUnits * away;
  thrower.vx = -4 * kSubUnits * away;
  scope_.events.Add({BattleEventType::ThrowEscape, static_cast<int8_t>(defender), thrower.move, 0,
                     0, (held.x + thrower.x) / 2, scope_.Content(defender).pushHeight / 2});
}

// Pushes overlapping bodies apart sideways, then brings both back inside the stage.
void Combat::Separate() {
  const StageContent& stage = scope_.content.stage;
  FighterState& a = scope_.Fighter(0);
  FighterState& b = scope_.Fighter(1);
  int32_t halfWidths = (scope_.Content(0).pushWidth + scope_.Content(1).pushWidth) / 2;
  // A fighter whose feet are at or above the other's push height passes over without being pushed.
  bool vertical =
      a.y < b.y + scope_.Content(1).pushHeight && b.y < a.y + scope_.Content(0).pushHeight;
  int32_t distance = std::abs(a.x - b.x);
  if (vertical && distance < halfWidths) {
    // The one further left (or, level, the one facing right) goes left.
    bool aLeft = a.x != b.x ? a.x < b.x : a.facing > 0;
    FighterState& left = aLeft ? a : b;
    FighterState& right = aLeft ? b : a;
    int32_t overlap = halfWidths - distance;
    int32_t leftShare = overlap / 2;
    // What the wall denies one side goes to the other, so the shares still add up to the overlap.
    // With an overlap of 10 and the left fighter 2 from the wall, its share drops from 5 to 2 and
    // the right one moves 8.
    int32_t wallSpare = left.x - leftShare - stage.left;
    if (wallSpare < 0) leftShare += wallSpare;
    int32_t rightShare = overlap - leftShare;
    int32_t rightSpare = stage.right - (right.x + rightShare);
    if (rightSpare < 0) {
      rightShare += rightSpare;
      leftShare = overlap - rightShare;
    }
    left.x -= leftShare;
    right.x += rightShare;
  }
  for (int side = 0; side < 2; ++side) {
    FighterState& fighter = scope_.Fighter(side);
    // Signed distance past the edge, 0 inside the stage. With the right edge at 1000 and a
    // knocked-back fighter at 1012, stopped is 12: the fighter returns to 1000 and an attacker at
    // 900 moves to 888.
    int32_t stopped = fighter.x - std::clamp(fighter.x, stage.left, stage.right);
    fighter.x -= stopped;
    // Knockback the wall stops pushes the attacker away instead, so the corner has no loops.
    FighterState& other = scope_.Opponent(side);
    bool knockedBack = fighter.hitstun > 0 || fighter.blockstun > 0;
    if (stopped != 0 && knockedBack && !fighter.airborne && !other.airborne) {
      other.x = std::clamp(other.x - stopped, stage.left, stage.right);
    }
  }
}

}  // namespace rb::fighting
