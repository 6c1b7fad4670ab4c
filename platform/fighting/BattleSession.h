#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "fighting/BattleView.h"
#include "fighting/battle/Battle.h"

namespace rb {

class BattleInterface;
class FightingConfig;
class TypeRegistry;

/// Runs one match of the battle simulation while the battle interface shows: steps it at 60 Hz
/// on game time (so a pause, which stops game time, stops the fight), reads both players'
/// controls, shows the state on the interface and, a moment after the match is over, hands the
/// result to the framework.
///
/// Controls: player 1 W A S D (and the arrows against the computer) with J K U I for light punch,
/// light kick, heavy punch, heavy kick, and a gamepad's D-pad with A for light punch; a human
/// player 2 the arrows with keypad 1 2 4 5. In training, player 2 is a dummy that stands still.
class BattleSession : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Reads content/battle.json and both chosen fighters' content/fighters/<name>.json and starts
  /// the match the config sets up. False, with a log line naming the file and field, when the
  /// content cannot be read: then nothing runs.
  bool Begin(const FightingConfig& config, bool training);
  /// Steps the match by the game time passed and shows it.
  void Update() override;

  /// The match, or null before the first Begin.
  const fighting::BattleState* state() const { return content_ ? &state_ : nullptr; }
  /// The match one step before state(): the two states a frame between steps lies between.
  const fighting::BattleState& previousState() const { return previous_; }
  /// How far game time has run from state() toward the next step, 0 to 1.
  float stepFraction() const { return static_cast<float>(accumulator_ * kStepRate); }
  /// The match's content, or null before the first Begin.
  const fighting::BattleContent* content() const { return content_ ? &*content_ : nullptr; }
  /// The events of the steps taken in the last Update, in order.
  const std::vector<fighting::BattleEvent>& recentEvents() const { return recentEvents_; }
  /// What the interface was last shown.
  const BattleView& view() const { return view_; }
  /// The simulation's frames per second.
  static constexpr double kStepRate = 60;

  Ref<BattleInterface> battleInterface;
  /// Seconds the match's outcome stays on screen before the after-battle step.
  float resultDelay = 2;

 private:
  void StepOnce();
  void RefreshView();
  std::optional<fighting::BattleContent> content_;
  fighting::BattleState state_{};
  fighting::BattleState previous_{};
  std::vector<fighting::BattleEvent> recentEvents_;
  BattleView view_;
  double accumulator_ = 0;
  double overFor_ = 0;
  bool reported_ = false;
  bool training_ = false;
  bool humanOpponent_ = false;
};

}  // namespace rb
