#pragma once
#include "fighting/FightingFramework.h"

namespace rb {

class TypeRegistry;

/// Ringbound's flow on the fighting framework: the career start, the fighters' strength in
/// battle, the versus payout's decision and the ads at screen changes. Each step does the game's
/// part, then hands on to the framework.
class DefaultFightingFramework : public FightingFramework {
 public:
  static void Register(TypeRegistry& registry);

  /// The career, the framework's story mode: player 1 human against the computer, then the
  /// stage selection, which shows the level map in the career; for the main menu's Fighters
  /// entry, the selection screen as a shop. (The framework's story routing after a battle is the
  /// career's: the victory screen on a win, the game over screen on a loss.)
  void StartStoryMode() override;
  /// Outside the career: an interstitial, then the stage selection.
  void OnCharactersChosen() override;
  /// Forgets the last match's payout decision and closes the banner, then the framework's start.
  void StartBattle() override;
  /// Outside training: both sides' life and damage from their fighter records; in the career the
  /// computer plays at the level's tier.
  void ConfigureMatch(const FightingConfig& config, fighting::MatchSetup& setup) override;
  /// Where ConfigureMatch gave a side its record's life, a full gauge bar is that many points
  /// too; training and fighters without a record keep the roster's.
  int MaxGaugePoints(const FightingConfig& config, const fighting::MatchSetup& setup, int side,
                     int entryMax) override;
  /// Once a side has won more than half of the rounds, whether player 1 did decides the payout.
  void OnRoundEnd(const fighting::BattleState& state) override;
  /// A battle player 1 won in the career or versus adds one to "Victories" (saved); then the
  /// framework's routing.
  void EndBattle(const MatchResult& result) override;
  /// From a running battle (time scale not 0): an interstitial, then the framework's pause.
  void Pause() override;
  /// While a full-screen ad is on screen.
  bool IsCovered() const override;
};

}  // namespace rb
