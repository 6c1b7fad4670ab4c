#pragma once
#include <optional>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb::fighting {

/// `box` (relative, facing right) placed at (x, y) for a fighter or projectile facing `facing`.
Box ToWorld(const Box& box, int32_t x, int32_t y, int facing);
bool Overlaps(const Box& a, const Box& b);

/// Where `fighter` can be hit this frame, in stage sub-units; nothing while it cannot be touched
/// at all (knocked down, in a throw).
std::optional<Box> CurrentHurtBox(const FighterState& fighter, const FighterContent& content);
/// In its move's strike-invulnerable frames: hits and projectiles pass through.
bool StrikeInvulnerable(const FighterState& fighter, const FighterContent& content);
/// In its move's throw-invulnerable frames or just up from a knockdown: throws miss.
bool ThrowInvulnerable(const FighterState& fighter, const FighterContent& content);
/// The hit box of `fighter`'s move on its current frame, if the move has one there.
std::optional<Box> CurrentHitBox(const FighterState& fighter, const FighterContent& content);
/// The box of `fighter`'s projectile, if one is flying.
std::optional<Box> ProjectileBox(const FighterState& fighter, const FighterContent& content);

}  // namespace rb::fighting
