#pragma once
#include <array>

namespace rb {

/// How a match ended: the battle session hands it to the framework, which keeps the last one for
/// the after-battle screens.
struct MatchResult {
  /// 0 player 1, 1 player 2, -1 a draw.
  int winner = -1;
  /// Rounds won by player 1 and player 2.
  std::array<int, 2> roundsWon{};
  /// Seconds left on the clock of the match's last round.
  float timeLeft = 0;

  bool player1Won() const { return winner == 0; }
};

}  // namespace rb
