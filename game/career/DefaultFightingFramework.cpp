/*
 * Puts the game's career rules into the framework's match flow. StartStoryMode picks the first
 * screen, ConfigureMatch replaces the simulation's life, damage and computer tier with values from
 * the fighter records, and MaxGaugePoints sizes the life gauge to match. During a battle
 * giveReward is cleared by StartBattle and set by OnRoundEnd once a side has won the majority;
 * EndBattle then counts the win for the missions. Training keeps the framework's own strengths and
 * counts no wins.
 */
#include "game/career/DefaultFightingFramework.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/store/PlayerPrefs.h"

#include "fighting/BattleInterface.h"
#include "fighting/FightingConfig.h"
#include "fighting/battle/BattleState.h"

#include "game/career/Achievement.h"
#include "game/career/CareerRun.h"
#include "game/career/DefaultVersusModeAfterBattleScreen.h"
#include "game/career/GameAds.h"
#include "game/career/LevelManager.h"
#include "game/fighters/BattleStrength.h"
#include "game/fighters/CharacterProperties.h"
#include "game/fighters/FighterRecords.h"
#include "game/fighters/customCharacterSelection.h"

namespace rb {
namespace {

// The roster position of the fighter called `name`, or -1.
int RosterId(const FightingConfig& config, const std::string& name) {
  // The index found here also serves as the key for FighterRecords::Find, so roster and records
  // must keep the same order.
  for (size_t i = 0; i < config.characters.size(); ++i) {
    if (config.characters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const CharacterProperties* RecordOf(const FightingConfig& config, const std::string& name) {
  const int id = RosterId(config, name);
  if (id < 0) {
    Log::Error(
        "career",
        "DefaultFightingFramework: '{}' is not on the roster; its side keeps the framework's "
        "strength.",
        name);
    return nullptr;
  }
  return FighterRecords::Find(id);
}

// Life points as the simulation counts them: truncated, at least 1 (also for a record that is
// not a number).
int32_t LifePoints(float life) {
  constexpr float kMax = 1e9f;
  // Written as a negated comparison because any comparison with NaN is false, so NaN ends up here
  // too. 0.4 becomes 1 and 250.9 becomes 250.
  if (!(life >= 1)) return 1;
  // The cap keeps the value inside the range of int32_t, beyond which the cast would be undefined.
  return static_cast<int32_t>(std::min(life, kMax));
}

// A damage percent from a power: rounded, never below 0.
int32_t DamagePercent(float power) {
  constexpr float kMax = 1e6f;
  // The negated test sends NaN to 0 along with negative powers. Otherwise 112.5 rounds to 113, and
  // the cap keeps huge powers within int32_t.
  if (!(power > 0)) return 0;
  return static_cast<int32_t>(std::lround(std::min(power, kMax)));
}

}  // namespace

void DefaultFightingFramework::Register(TypeRegistry& r) {
  r.Register<DefaultFightingFramework>("DefaultFightingFramework").Inherit<FightingFramework>();
}

void DefaultFightingFramework::StartStoryMode() {
  FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("career",
               "DefaultFightingFramework: no FightingConfig is live; the career does not start.");
    return;
  }
  // Mode and computer opponent are set before the screen opens, so it already finds a story match
  // configured.
  config->player2IsCpu = true;
  config->mode = FightingMode::Story;
  // The main menu's Fighters entry opens the shop on the selection screen, not the level map.
  ShowScreen(customCharacterSelection::shopOnly ? characterSelectionScreen.get()
                                                : stageSelectionScreen.get(),
             true);
}

void DefaultFightingFramework::OnCharactersChosen() {
  ShowInterstitial();
  ShowScreen(stageSelectionScreen.get(), true);
}

void DefaultFightingFramework::StartBattle() {
  // Cleared before the battle begins, so a win from the previous battle cannot carry over;
  // OnRoundEnd sets it again.
  DefaultVersusModeAfterBattleScreen::giveReward = false;
  CloseBanner();
  FightingFramework::StartBattle();
}

void DefaultFightingFramework::ConfigureMatch(const FightingConfig& config,
                                              fighting::MatchSetup& setup) {
  if (config.mode == FightingMode::Training) return;
  // Empty outside the career; the opponent's life and power below are then worked out without a
  // level, and the tier stays as set up.
  const std::optional<int> careerLevel = CareerRun::Get().CareerLevel();
  // A side without a record keeps the life and damage already in setup; the other side is still
  // configured.
  if (const CharacterProperties* player = RecordOf(config, config.player1Choice)) {
    setup.sides[0].life = LifePoints(BattleStrength::PlayerLife(*player));
    setup.sides[0].damagePercent = DamagePercent(BattleStrength::PlayerPower(*player));
  }
  // The career's computer plays at its level's tier; the versus screen's CPU level is left for
  // versus matches.
  if (careerLevel) {
    setup.sides[1].tier = static_cast<fighting::CpuTier>(LevelManager::CpuTier(*careerLevel));
  }
  if (const CharacterProperties* template2 = RecordOf(config, config.player2Choice)) {
    // BattleStrength gets a copy of the stats for the opponent, so the shared record is not
    // changed by this match.
    CharacterProperties opponent;
    opponent.CopyStats(*template2);
    setup.sides[1].life = LifePoints(BattleStrength::OpponentLife(opponent, careerLevel));
    setup.sides[1].damagePercent =
        DamagePercent(BattleStrength::OpponentPower(opponent, careerLevel));
  }
}

int DefaultFightingFramework::MaxGaugePoints(const FightingConfig& config,
                                             const fighting::MatchSetup& setup, int side,
                                             int entryMax) {
  const std::string& choice = side == 0 ? config.player1Choice : config.player2Choice;
  const int id = RosterId(config, choice);
  // The same conditions under which ConfigureMatch sets a side's life, so the two must change
  // together. The setup has to have passed through ConfigureMatch first: a fighter given 250 life
  // then gets a gauge of 250, and a full bar means full life.
  const bool fromRecord =
      config.mode != FightingMode::Training && id >= 0 && FighterRecords::Find(id) != nullptr;
  return fromRecord ? setup.sides[static_cast<size_t>(side)].life : entryMax;
}

void DefaultFightingFramework::OnRoundEnd(const fighting::BattleState& state) {
  // A side needs more than half the rounds: of 3 rounds half is 1 and 2 wins decide, of 5 half is
  // 2 and 3 wins decide. At most one side can get there, and until then the flag stays false.
  const int half = state.setup.totalRounds / 2;
  for (int side = 0; side < 2; ++side) {
    if (state.roundsWon[static_cast<size_t>(side)] > half) {
      DefaultVersusModeAfterBattleScreen::giveReward = side == 0;
    }
  }
}

void DefaultFightingFramework::EndBattle(const MatchResult& result) {
  // Every battle player 1 wins in the career or in versus counts toward the win missions. Saved
  // here, before the after-battle screens, so a quit on them keeps it.
  const FightingConfig* config = FightingConfig::Current();
  if (config && config->mode != FightingMode::Training && result.player1Won()) {
    const int won = PlayerPrefs::GetInt(Achievement::kVictoriesKey, 0);
    // A negative stored count restarts from 0, so -5 becomes 1, while 7 becomes 8. At INT_MAX the
    // count stays put, as adding one would overflow.
    PlayerPrefs::SetInt(Achievement::kVictoriesKey, won < INT_MAX ? std::max(won, 0) + 1 : won);
    PlayerPrefs::Save();
  }
  FightingFramework::EndBattle(result);
}

bool DefaultFightingFramework::IsCovered() const { return FullScreenAdShowing(); }

void DefaultFightingFramework::Pause() {
  // Read before the base Pause runs, since that call changes the paused state. The interstitial
  // comes only on entering a pause from the battle itself, not when time is already stopped or
  // another screen is up.
  const bool goingIntoPause = Time::timeScale() != 0 && !isPaused() && battleInterface &&
                              currentScreen() == battleInterface.get();
  if (goingIntoPause) ShowInterstitial();
  FightingFramework::Pause();
}

}  // namespace rb
