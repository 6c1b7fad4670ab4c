#include "fighting/battle/FrameData.h"

#include <fmt/format.h>

namespace rb::fighting {
namespace {

std::string Signed(int value) {
  return value > 0 ? fmt::format("+{}", value) : fmt::format("{}", value);
}

const char* GuardName(Guard guard) {
  switch (guard) {
    case Guard::High:
      return "high";
    case Guard::Mid:
      return "mid";
    case Guard::Low:
      return "low";
    case Guard::Throw:
      return "throw";
  }
  return "";
}

}  // namespace

int FrameAdvantage(const MoveContent& move, int stun) {
  // Both sides sit out the same hitstop; after it the attacker still has the rest of the active
  // frames and the recovery, the defender its stun.
  return stun - (move.active - 1 + move.recovery);
}

std::string FrameDataTable(const FighterContent& fighter) {
  std::string table =
      fmt::format("{}\n{:<14}{:>8}{:>8}{:>10}{:>8}{:>10}{:>8}  {}\n", fighter.name, "move",
                  "startup", "active", "recovery", "on hit", "on block", "damage", "guard");
  for (const MoveContent& move : fighter.moves) {
    std::string onHit, onBlock;
    if (move.guard == Guard::Throw) {
      onHit = "throw";
      onBlock = "-";
    } else if (move.hasProjectile) {
      onHit = onBlock = "-";
    } else {
      onHit = move.launches || move.knockdown ? "KD" : Signed(FrameAdvantage(move, move.hitstun));
      onBlock = Signed(FrameAdvantage(move, move.blockstun));
    }
    table +=
        fmt::format("{:<14}{:>8}{:>8}{:>10}{:>8}{:>10}{:>8}  {}\n", move.name, move.startup,
                    move.active, move.recovery, onHit, onBlock, move.damage, GuardName(move.guard));
  }
  return table;
}

}  // namespace rb::fighting
