#include "fighting/battle/FrameData.h"

#include <fmt/format.h>

namespace rb::fighting {
namespace {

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

/// An advantage as the table shows it: +3, 0, -6.
std::string Advantage(int frames) {
  return frames > 0 ? fmt::format("+{}", frames) : fmt::format("{}", frames);
}

std::string OnHit(const MoveContent& move) {
  if (move.guard == Guard::Throw) return "throw";
  if (move.hasProjectile) return "-";
  if (move.launches || move.knockdown != Knockdown::None) return "KD";
  return Advantage(FrameAdvantage(move, move.hitstun));
}

std::string OnBlock(const MoveContent& move) {
  if (move.guard == Guard::Throw || move.hasProjectile) return "-";
  return Advantage(FrameAdvantage(move, move.blockstun));
}

}  // namespace

int FrameAdvantage(const MoveContent& move, int stun) {
  // Both sides sit out the same hitstop; after it the attacker still has the rest of the active
  // frames and the recovery, the defender its stun.
  return stun - (move.active - 1 + move.recovery);
}

std::string FrameDataTable(const FighterContent& fighter) {
  constexpr auto kRow = "{:<14}{:>8}{:>8}{:>10}{:>8}{:>10}{:>8}  {}\n";
  std::string table = fighter.name + "\n";
  table += fmt::format(kRow, "move", "startup", "active", "recovery", "on hit", "on block",
                       "damage", "guard");
  for (const MoveContent& move : fighter.moves) {
    table += fmt::format(kRow, move.name, move.startup, move.active, move.recovery, OnHit(move),
                         OnBlock(move), move.damage, GuardName(move.guard));
  }
  return table;
}

}  // namespace rb::fighting
