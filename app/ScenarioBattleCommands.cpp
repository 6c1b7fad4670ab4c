/*
 * Adds the scenario command that ends the running match with a chosen winner and clock. It checks
 * the words, then finds the live session, then checks the time against that session's round
 * length; an empty return means success.
 */
#include <cmath>
#include <fmt/format.h>
#include <string>

#include "fighting/BattleSession.h"
#include "fighting/FightingFramework.h"

#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

void AddBattleCommands(ScenarioRunner& runner) {
  runner.AddCommand("battle end", [](const Words& w) -> std::string {
    double timeLeft = 0;
    // NaN must be refused here, as both comparisons in the range check below would be false for
    // it.
    if (w.size() != 4 || (w[2] != "p1" && w[2] != "p2") || !ParseDouble(w[3], timeLeft) ||
        !std::isfinite(timeLeft)) {
      return "usage: battle end p1|p2 TIMELEFT (the winner, and the seconds left on the clock)";
    }
    FightingFramework* framework = FightingFramework::Current();
    BattleSession* session = framework ? framework->battleSession.get() : nullptr;
    if (!session || !session->running()) {
      return "battle end: no match is running (the battle screen is not showing, or the match "
             "is over)";
    }
    if (timeLeft < 0 || timeLeft > session->roundSeconds()) {
      return fmt::format("battle end: TIMELEFT {} is outside the round's 0 .. {} s", w[3],
                         session->roundSeconds());
    }
    // Fighters are counted from 0: p1 is 0, p2 is 1.
    session->EndMatch(w[2] == "p1" ? 0 : 1, static_cast<float>(timeLeft));
    return "";
  });
}

}  // namespace rb
