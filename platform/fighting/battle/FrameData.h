#pragma once
#include <string>

#include "fighting/battle/BattleContent.h"

namespace rb::fighting {

/// Frames the attacker recovers before the defender when `move` hits (`stun` = hitstun) or is
/// blocked (`stun` = blockstun) on its first active frame; negative when the defender is first.
int FrameAdvantage(const MoveContent& move, int stun);

/// The frame data of `content`'s first fighter against its second as a text table, one move a
/// line: startup (frames before the first active one), active, recovery, advantage on hit and
/// on block, damage (hits x damage for a multi-hit move), guard, invulnerable and armored
/// frames, and cancel windows. The advantages are measured by playing each move at point-blank
/// range (an air move from as low as it still connects, up to its landing recovery; a
/// projectile fired point-blank) until both fighters can act: "KD +30" after a knockdown, "-"
/// where the move cannot connect that way.
std::string FrameDataTable(const BattleContent& content);

}  // namespace rb::fighting
