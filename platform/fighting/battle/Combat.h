#pragma once
#include "fighting/battle/StepScope.h"

namespace rb::fighting {

/// Contact between the fighters after both moved: throws held and escaped, projectiles, hits and
/// blocks (both sides' found first, then applied, so trades are even), and push boxes.
class Combat {
 public:
  explicit Combat(StepScope& scope) : scope_(scope) {}

  /// Counts down throws in progress: the held side escapes with a throw press, else is thrown.
  void UpdateThrows();
  void MoveProjectiles();
  /// Finds and applies this frame's hits, blocks and throws.
  void ResolveContact();
  /// Pushes overlapping fighters apart and keeps them on the stage; a knocked-back fighter that
  /// meets the wall moves its opponent back instead.
  void Separate();

 private:
  enum class Contact : uint8_t { None, Hit, Block, Throw };
  struct Strike {
    Contact contact = Contact::None;
    int16_t move = -1;
    bool projectile = false;
    Box where;
  };

  Strike FindStrike(int attacker);
  /// The attacker's projectile meeting `hurt`, if it does.
  Strike ProjectileStrike(int attacker, const Box& hurt);
  Contact Judge(int attacker, const MoveContent& move, int32_t fromX);
  bool Blocks(int defender, Guard guard, int32_t fromX);
  bool Throwable(int defender) const;
  void ApplyHit(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                bool projectile);
  /// Whether the defender's move has armor now that has not taken a hit yet.
  bool Armored(int defender) const;
  /// A hit taken on armor: its damage, a shared freeze, no stun.
  void AbsorbHit(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                 bool projectile);
  void ApplyBlock(int attacker, const MoveContent& move, int16_t moveIndex, const Box& where,
                  bool projectile);
  void StartThrow(int attacker);
  void LandThrow(int attacker);
  void EscapeThrow(int defender);
  void DealDamage(int attacker, int32_t damage);
  void GainGauge(int side, int32_t amount);
  PlayerInput HeldNow(int side);
  /// Whether training's guard mode has the dummy guard the attack reaching it now.
  bool TrainingGuards();
  /// -1 or +1: the way from `fromX` past `defender`, where knockback sends it.
  int AwayFrom(int defender, int32_t fromX) const;

  StepScope& scope_;
};

}  // namespace rb::fighting
