#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "fighting/BattleView.h"
#include "fighting/FightingScreen.h"

namespace rb {

class TypeRegistry;

/// The battle's heads-up display: per fighter a name, a life bar and a gauge bar (filled images),
/// rounds-won pips; the round timer in whole seconds; the announcement text (round intro, KO);
/// while a super holds the fight, its name and a full-screen flash (superFlash's colour, its
/// alpha scaled by the view's superFlash).
/// It draws over the battle's 3D view (BattleStage). It shows a BattleView handed to Show;
/// Escape, P or a gamepad's Start asks the framework to pause.
class BattleInterface : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Shows the last view handed over.
  void OnShow() override;
  void DoFixedUpdate() override;
  /// Takes `view` and updates every element from it.
  void Show(const BattleView& view);
  const BattleView& view() const { return view_; }

  Ref<Text> player1Name;
  Ref<Text> player2Name;
  Ref<Image> player1Life;
  Ref<Image> player2Life;
  Ref<Image> player1Gauge;
  Ref<Image> player2Gauge;
  Ref<Text> timer;
  /// One pip per round a fighter must win; the first roundsWon are lit.
  std::vector<Ref<Image>> player1RoundPips;
  std::vector<Ref<Image>> player2RoundPips;
  Color pipWonColor{1, 0.84f, 0.2f, 1};
  Color pipOpenColor{0.2f, 0.2f, 0.25f, 0.8f};
  Ref<Text> announcement;
  Ref<Text> superName;
  Ref<Image> superFlash;
  Color superFlashColor{1, 0.95f, 0.8f, 0.6f};

 private:
  void Apply();
  BattleView view_;
};

}  // namespace rb
