#pragma once
#include <string>

#include "fighting/battle/BattleContent.h"

namespace rb::fighting {

/// Frames the attacker recovers before the defender when `move` hits (`stun` = hitstun) or is
/// blocked (`stun` = blockstun) on its first active frame; negative when the defender is first.
int FrameAdvantage(const MoveContent& move, int stun);

/// The fighter's frame data as a text table, one move a line: startup (frames before the first
/// active one), active, recovery, advantage on hit and on block, damage and guard. Knockdowns
/// show "KD", throws "throw", projectiles (whose advantage depends on distance) "-".
std::string FrameDataTable(const FighterContent& fighter);

}  // namespace rb::fighting
