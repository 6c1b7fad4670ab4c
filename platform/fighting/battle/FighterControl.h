#pragma once
#include "fighting/battle/StepScope.h"

namespace rb::fighting {

/// One fighter's own frame: stun and knockdown timers, reading its input into moves, walks,
/// dashes and jumps, advancing its move, and moving it. Contact with the opponent is Combat's.
class FighterControl {
 public:
  FighterControl(StepScope& scope, int side)
      : scope_(scope), side_(side), fighter_(scope.Fighter(side)), content_(scope.Content(side)) {}

  /// Turns a fighter standing free on the ground toward its opponent (after they cross).
  void FaceOpponent();
  /// Runs the fighter's frame; with `control` false (intro, KO pause) it reads no input.
  void Update(bool control);

 private:
  bool Free() const;
  void ReadNeutral(InputReader& reader);
  bool TryStartMove(InputReader& reader, const CancelRule* cancel);
  bool CanStart(const MoveContent& move, int direction) const;
  bool TryCancel(InputReader& reader);
  void StartMove(int index);
  void EndMove();
  void AdvanceMove();
  /// Leaves the ground at the end of the pre-jump, the way the jump was pressed.
  void TakeOff();
  void Slide();
  void Fall();
  void Land();

  StepScope& scope_;
  int side_;
  FighterState& fighter_;
  const FighterContent& content_;
};

}  // namespace rb::fighting
