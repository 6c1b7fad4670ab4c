/*
 * Records what both fighters are doing, one column per observed frame, and renders the record as
 * text. Observe classifies each side through KindOf and appends to cells_, where both rows share
 * length_; Layer then draws the cells of a single kind.
 */
#include "fighting/FrameMeter.h"

#include <algorithm>

namespace rb {

using namespace fighting;

FrameKind FrameMeter::KindOf(const FighterState& fighter, const FighterContent& content) {
  // Stun is tested first, so it wins even while a move is still set.
  if (fighter.hitstun > 0 || fighter.blockstun > 0 || fighter.knockdown > 0 ||
      fighter.thrownFrames > 0) {
    return FrameKind::Stun;
  }
  if (fighter.move < 0 || static_cast<size_t>(fighter.move) >= content.moves.size()) {
    return FrameKind::Idle;
  }
  const MoveContent& move = content.moves[static_cast<size_t>(fighter.move)];
  // Both ends of the active span count: with FirstActive 5 and LastActive 7, frame 4 is Startup, 5
  // to 7 Active and 8 Recovery.
  if (fighter.moveFrame < move.FirstActive()) return FrameKind::Startup;
  if (fighter.moveFrame <= move.LastActive()) return FrameKind::Active;
  return FrameKind::Recovery;
}

void FrameMeter::Observe(const BattleState& state, const BattleContent& content) {
  const std::array<FrameKind, 2> now = {KindOf(state.fighters[0], content.fighters[0]),
                                        KindOf(state.fighters[1], content.fighters[1])};
  const bool idle = now[0] == FrameKind::Idle && now[1] == FrameKind::Idle;
  if (idle) {
    ++idleFor_;
    // A short pause inside an exchange shows as free frames; a long one ends it.
    if (idleFor_ >= kGap || length_ == 0) return;
  } else {
    // Clearing waits for the next action, so a finished exchange stays readable while both stand
    // idle.
    if (idleFor_ >= kGap) length_ = 0;  // a new exchange
    idleFor_ = 0;
  }
  if (length_ == kCells) {
    // Full: the oldest frame makes room.
    for (auto& row : cells_) std::rotate(row.begin(), row.begin() + 1, row.end());
    --length_;
  }
  for (size_t side = 0; side < 2; ++side) cells_[side][length_] = now[side];
  ++length_;
}

// Both lines have one character per column, so layers of different kinds line up.
std::string FrameMeter::Layer(FrameKind kind) const {
  std::string text;
  for (size_t side = 0; side < 2; ++side) {
    for (size_t i = 0; i < length_; ++i) text += cells_[side][i] == kind ? "\u2588" : " ";
    text += '\n';
  }
  return text;
}

}  // namespace rb
