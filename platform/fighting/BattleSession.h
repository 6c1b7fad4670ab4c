#pragma once
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "fighting/BattleView.h"
#include "fighting/Controls.h"
#include "fighting/Training.h"
#include "fighting/battle/Battle.h"
#include "fighting/battle/Replay.h"
#include "fighting/battle/SoundCues.h"

namespace rb {

class BattleInterface;
class FightingConfig;
class FightingFramework;
class TypeRegistry;

/// Runs one match of the battle simulation while the battle interface shows: steps it at 60 Hz
/// on game time (so a pause, which stops game time, stops the fight), reads both players'
/// controls, shows the state on the interface and, a moment after the match is over, hands its
/// MatchResult to the framework that began it.
///
/// Controls come from the action map (ControlBindings::Active()). A control already held when
/// the match begins or resumes is swallowed until it is let go, and a control pressed on a frame
/// is seen by that frame's step: the step runs when less than a quarter step is missing, and a
/// tap between two steps is kept for the next one. While the framework is covered (a full-screen
/// ad) the match holds and the controls held under it are swallowed. In training, player 2 is
/// the dummy that TrainingSession drives.
///
/// Two moments are stretched for the eye without touching the simulation: a super (a move that
/// costs gauge) starting holds the fight still for superFreezeSeconds while its name and flash
/// show, and after a knockout the steps run at knockoutSlowRate of game time for
/// knockoutSlowSeconds. The same steps run with the same inputs either way, only later.
class BattleSession : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Reads content/battle.json and both chosen fighters' content/fighters/<name>.json and starts
  /// the match the config sets up, for `framework`, which adjusts the set-up and is handed the
  /// result. False, with a log line naming the file and field, when the content cannot be read:
  /// then nothing runs.
  bool Begin(FightingFramework& framework, const FightingConfig& config, bool training);
  /// Steps the match by the game time passed and shows it.
  void Update() override;

  /// The match, or null before the first Begin.
  const fighting::BattleState* state() const { return content_ ? &state_ : nullptr; }
  /// The match one step before state(): the two states a frame between steps lies between.
  const fighting::BattleState& previousState() const { return previous_; }
  /// How far game time has run from state() toward the next step, 0 to 1.
  /// (A step may run up to a quarter step early, so the time since it is clamped to 0..1.)
  float stepFraction() const {
    return static_cast<float>(std::clamp(accumulator_ * kStepRate, 0.0, 1.0));
  }
  /// The match's content, or null before the first Begin.
  const fighting::BattleContent* content() const { return content_ ? &*content_ : nullptr; }
  /// The events of the steps taken in the last Update, in order.
  const std::vector<fighting::BattleEvent>& recentEvents() const { return recentEvents_; }
  /// The sound cues of the steps taken in the last Update, in order.
  const std::vector<fighting::CueEvent>& recentCues() const { return recentCues_; }
  /// What the interface was last shown.
  const BattleView& view() const { return view_; }
  /// The simulation's frames per second.
  static constexpr double kStepRate = 60;

  /// True while a match runs on the shown battle screen (begun, not over yet).
  bool running() const;
  /// The round's length in seconds, as the match was set up (0 before the first Begin).
  float roundSeconds() const;
  /// Ends the running match at once: `winner` (0 or 1) has won it, with `timeLeft` seconds on
  /// the clock, and the after-battle step follows as at a match's own end (no replay is
  /// written, since the inputs no longer lead to this result). False, changing nothing, when no
  /// match runs, `winner` is neither side or `timeLeft` lies outside 0 .. roundSeconds().
  bool EndMatch(int winner, float timeLeft);

  /// Swallows every control held now until it is let go (the fight starts or resumes).
  void SwallowHeldControls();
  /// Training's state, or null outside training.
  TrainingSession* training() { return training_ ? &*training_ : nullptr; }
  /// Training: puts changed options into the match.
  void ApplyTraining();
  /// Training: both fighters back at their start positions.
  void ResetPositions();
  /// The frame-data table of player 1's fighter (empty before the first Begin).
  std::string Player1FrameData() const;

  /// Every match (not training) from now on writes its replay to `file` when it is over, for
  /// `ringbound --replay` (an empty path: none).
  static void RecordReplaysTo(std::filesystem::path file);

  Ref<BattleInterface> battleInterface;
  /// Seconds the match's outcome stays on screen before the after-battle step.
  float resultDelay = 2;
  float superFreezeSeconds = 0.6f;
  float knockoutSlowSeconds = 1.2f;
  float knockoutSlowRate = 0.3f;

 private:
  void StepOnce(const std::array<fighting::PlayerInput, 2>& controls);
  /// After a step: starts the freeze when a super began in it, the slow motion at a knockout.
  void StretchMoments(const fighting::StepEvents& events);
  std::array<fighting::PlayerInput, 2> GatedControls();
  void RefreshView();
  void WriteReplay();
  /// Hands the match's result to the framework, the time left as the victory screen reads it.
  void Report(float timeLeft);
  Ref<FightingFramework> framework_;
  std::optional<fighting::BattleContent> content_;
  mutable std::string frameData_;      // Player1FrameData's table of content_, made on first use
  std::array<int, 2> maxGauge_{1, 1};  // the gauge points of each side's full bar
  fighting::BattleState state_{};
  fighting::BattleState previous_{};
  std::vector<fighting::BattleEvent> recentEvents_;
  std::vector<fighting::CueEvent> recentCues_;
  BattleView view_;
  double accumulator_ = 0;
  double overFor_ = 0;
  double freezeLeft_ = 0;  // seconds the super's freeze still holds the fight
  double slowLeft_ = 0;    // seconds of the knockout's slow motion left
  std::string superName_;
  bool reported_ = false;
  bool humanOpponent_ = false;
  bool covered_ = false;  // the last frame ran under a cover (IsCovered)
  std::array<HeldInputGate, 2> gates_;
  std::array<fighting::PlayerInput, 2> pending_{};  // held on frames that ran no step
  std::optional<TrainingSession> training_;
  std::optional<fighting::ReplayRecorder> recorder_;
};

}  // namespace rb
