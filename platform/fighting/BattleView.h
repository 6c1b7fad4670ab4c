#pragma once
#include <array>
#include <string>

namespace rb {

/// What the battle interface shows of one fighter.
struct FighterView {
  std::string name;
  int life = 0;
  int maxLife = 1;
  int gauge = 0;
  int maxGauge = 1;
  int roundsWon = 0;
};

/// A read-only picture of the battle for the interface, filled by whoever runs the battle: both
/// fighters, the seconds left in the round and the announcement on screen ("Round 1", "Fight!",
/// "K.O."; empty for none), and while a super holds the fight still, its name and how bright
/// its flash is now (1 as it starts, fading to 0).
struct BattleView {
  std::array<FighterView, 2> fighters;
  float timeLeft = 0;
  int round = 1;
  std::string announcement;
  std::string superName;
  float superFlash = 0;
};

}  // namespace rb
