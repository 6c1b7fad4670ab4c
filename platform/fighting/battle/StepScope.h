#pragma once
#include "fighting/battle/Battle.h"
#include "fighting/battle/InputReader.h"

namespace rb::fighting {

/// What the parts of one step work on: the state, the content and the step's event list.
struct StepScope {
  BattleState& state;
  const BattleContent& content;
  StepEvents& events;

  FighterState& Fighter(int side) { return state.fighters[side]; }
  FighterState& Opponent(int side) { return state.fighters[1 - side]; }
  const FighterContent& Content(int side) const { return content.fighters[side]; }
  const BattleRules& Rules() const { return content.rules; }
  InputReader Reader(int side) {
    return InputReader(state.fighters[side].input, state.frame, state.fighters[side].facing);
  }
};

}  // namespace rb::fighting
