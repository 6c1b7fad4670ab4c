#pragma once
#include <optional>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb::fighting {

/// `box` (relative, facing right) placed at (x, y) for a fighter or projectile facing `facing`.
Box ToWorld(const Box& box, int32_t x, int32_t y, int facing);
bool Overlaps(const Box& a, const Box& b);

/// Where `fighter` can be hit this frame, in stage sub-units; nothing while invulnerable
/// (knocked down, in a throw, or in its move's invulnerable frames).
std::optional<Box> CurrentHurtBox(const FighterState& fighter, const FighterContent& content);
/// The hit box of `fighter`'s move on its current frame, if the move has one there.
std::optional<Box> CurrentHitBox(const FighterState& fighter, const FighterContent& content);
/// The box of `fighter`'s projectile, if one is flying.
std::optional<Box> ProjectileBox(const FighterState& fighter, const FighterContent& content);

}  // namespace rb::fighting
