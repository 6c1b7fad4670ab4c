#pragma once
#include <cstdint>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb::fighting {

/// Reads a player's input history: presses, motions and dashes, interpreted relative to the
/// facing given at read time (the history holds absolute directions).
class InputReader {
 public:
  InputReader(InputHistory& history, uint32_t now, int facing)
      : history_(history), now_(now), facing_(facing) {}

  /// Stores `input` as frame `frame` (the battle's frame number), forgetting frame - kFrames.
  static void Record(InputHistory& history, uint32_t frame, PlayerInput input);

  PlayerInput Held(int64_t frame) const;
  /// Buttons newly pressed on `frame` that no move has used yet.
  PlayerInput FreshPresses(int64_t frame) const;
  /// The held direction now, in numpad notation relative to the facing.
  int Direction() const { return Numpad(Held(now_), facing_); }

  /// True when `input` is entered with a press at most `buffer` frames old; that press is then
  /// used up, so it cannot start a second move.
  bool TakeMove(const MoveInput& input, int buffer);
  /// True when the direction `numpad` (6 or 4) was just tapped twice within `window` frames.
  bool DashTapped(int numpad, int window) const;
  /// True when buttons `buttons` were all held with one of them newly pressed on a frame no
  /// older than `window` (the throw-escape check); the press is used up.
  bool TakeButtons(PlayerInput buttons, int window);

 private:
  bool ButtonsMatch(const MoveInput& input, int64_t frame) const;
  bool MotionEndsAt(const MoveInput& input, int64_t frame) const;
  /// The latest frame in [from - window, from] holding direction `numpad`, or -1.
  int64_t FindDirection(int numpad, int64_t from, int window) const;
  void Consume(int64_t frame, PlayerInput buttons);

  InputHistory& history_;
  int64_t now_;
  int facing_;
};

}  // namespace rb::fighting
