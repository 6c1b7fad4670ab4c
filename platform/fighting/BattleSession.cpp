/*
 * Runs a match of the fixed-step fighting simulation from the engine's frame updates. Begin loads
 * the content, builds the setup and first state, and clears what an earlier match left. Update
 * turns frame time and gated controls into whole steps, and StepOnce hands each step's events to
 * the cues, the super and knockout timing, training, the replay recorder and the framework. A
 * match is reported once, either resultDelay after it is over or at once through EndMatch.
 * RefreshView copies the state into the view the interface draws, and needs content_ to be loaded.
 */
#include "fighting/BattleSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

#include "fighting/BattleInterface.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/FrameData.h"

namespace rb {
namespace {

using namespace fighting;

// The fighter's content file: content/fighters/<lower-case name>.json.
std::string ContentName(const std::string& fighter) {
  std::string name = fighter;
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

CpuTier Tier(CpuDifficulty difficulty) {
  switch (difficulty) {
    case CpuDifficulty::Easy:
      return CpuTier::Easy;
    case CpuDifficulty::Normal:
      return CpuTier::Normal;
    case CpuDifficulty::Hard:
      return CpuTier::Hard;
    case CpuDifficulty::Expert:
      return CpuTier::Expert;
  }
  // Reached only by a value outside the enumerators, which plays as Normal.
  return CpuTier::Normal;
}

// A step runs once at least this share of it has gathered, so frames a little shorter than a
// step (a display's jitter) still step on every frame; the lead is paid back on the next one.
constexpr double kStepReady = 0.75;

// One path shared by all sessions; while it is empty, Begin makes no recorder.
std::filesystem::path& ReplayFile() {
  static std::filesystem::path file;
  return file;
}

}  // namespace

void BattleSession::Register(TypeRegistry& r) {
  r.Register<BattleSession>("BattleSession")
      .Field("battleInterface", &BattleSession::battleInterface)
      .Field("resultDelay", &BattleSession::resultDelay)
      .Field("superFreezeSeconds", &BattleSession::superFreezeSeconds)
      .Field("knockoutSlowSeconds", &BattleSession::knockoutSlowSeconds)
      .Field("knockoutSlowRate", &BattleSession::knockoutSlowRate)
      .Property("player1Life", [](BattleSession& s) { return s.view().fighters[0].life; })
      .Property("player1Gauge", [](BattleSession& s) { return s.view().fighters[0].gauge; })
      .Property("player2Life", [](BattleSession& s) { return s.view().fighters[1].life; })
      .Property("player2Gauge", [](BattleSession& s) { return s.view().fighters[1].gauge; })
      // Where each fighter stands, in stage pixels (the simulation's 1/1000 pixel sub-units).
      .Property("player1X",
                [](BattleSession& s) { return s.state() ? s.state()->fighters[0].x / 1000 : 0; })
      .Property("player2X",
                [](BattleSession& s) { return s.state() ? s.state()->fighters[1].x / 1000 : 0; });
}

// When loading fails, content_ is left empty, which keeps Update from stepping and makes running()
// false until a later Begin succeeds.
bool BattleSession::Begin(FightingFramework& framework, const FightingConfig& config,
                          bool training) {
  std::string error;
  std::optional<BattleContent> loaded =
      LoadBattleContent(AssetCache::Current().contentDir(), ContentName(config.player1Choice),
                        ContentName(config.player2Choice), error);
  if (!loaded) {
    Log::Error("fighting", "the battle cannot start: {}", error);
    content_.reset();
    return false;
  }
  content_ = std::move(loaded);
  framework_ = &framework;
  frameData_.clear();
  humanOpponent_ = !config.player2IsCpu;
  MatchSetup setup = MakeSetup(
      *content_, static_cast<uint64_t>(Random::Range(0, std::numeric_limits<int>::max())));
  const std::string* choices[2] = {&config.player1Choice, &config.player2Choice};
  std::array<int, 2> entryGauge{};
  for (size_t side = 0; side < 2; ++side) {
    // The roster's life and gauge points are the game's record of the fighter; the content's
    // stay when the roster does not list it.
    entryGauge[side] = content_->fighters[side].gaugeMax;
    if (const CharacterEntry* entry = config.FindCharacter(*choices[side])) {
      setup.sides[side].life = entry->lifePoints;
      entryGauge[side] = entry->maxGaugePoints;
    }
  }
  // In training the second side is not handed to the CPU here, as StepOnce then takes both sides'
  // inputs from training_.
  if (config.player2IsCpu && !training) {
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = Tier(config.cpuDifficulty);
  }
  // Zero or negative settings still give one round of at least one step.
  setup.totalRounds = std::max(config.totalRounds, 1);
  setup.roundFrames = std::max(static_cast<int32_t>(config.roundTimer * kStepRate), 1);
  // The framework gets the setup after the config has filled it, and before the gauge limits, the
  // first state and the recorder are made from it.
  framework.ConfigureMatch(config, setup);
  for (size_t side = 0; side < 2; ++side) {
    maxGauge_[side] = std::max(
        framework.MaxGaugePoints(config, setup, static_cast<int>(side), entryGauge[side]), 1);
  }
  state_ = NewBattle(*content_, setup);
  previous_ = state_;
  recentEvents_.clear();
  recentCues_.clear();
  training_.reset();
  recorder_.reset();
  if (!training && !ReplayFile().empty()) recorder_.emplace(*content_, setup);
  if (training) {
    training_.emplace();
    training_->Begin(state_, *content_);
  }
  SwallowHeldControls();
  accumulator_ = 0;
  overFor_ = 0;
  freezeLeft_ = slowLeft_ = 0;
  superName_.clear();
  reported_ = false;
  RefreshView();
  return true;
}

// Closes each gate on the controls held at this moment and drops presses waiting in pending_. It
// must run before GatedControls passes anything on, as it does in Begin and on the first frame
// after a cover.
void BattleSession::SwallowHeldControls() {
  const ControlBindings& controls = ControlBindings::Active();
  const std::array<PlayerInput, 2> held = {controls.Player1(humanOpponent_), controls.Player2()};
  for (size_t side = 0; side < 2; ++side) gates_[side].Close(held[side]);
  pending_ = {};
}

std::array<PlayerInput, 2> BattleSession::GatedControls() {
  const ControlBindings& controls = ControlBindings::Active();
  return {gates_[0].Pass(controls.Player1(humanOpponent_)), gates_[1].Pass(controls.Player2())};
}

void BattleSession::ApplyTraining() {
  if (training_) training_->Apply(state_);
}

void BattleSession::ResetPositions() {
  if (!content_ || !training_) return;
  training_->ResetPositions(state_);
  previous_ = state_;
  training_->meter.Reset();
  training_->frameMeter.Reset();
  RefreshView();
}

std::string BattleSession::Player1FrameData() const {
  // Measuring plays every move, far too much for every frame the view shows it: once a match.
  if (!content_) return std::string();
  // Filled on the first request and cleared by Begin, since the table depends on the match's
  // content.
  if (frameData_.empty()) frameData_ = FrameDataTable(*content_);
  return frameData_;
}

void BattleSession::Update() {
  // Cleared even on frames that return early, so events and cues of an earlier frame are not seen
  // twice.
  recentEvents_.clear();
  recentCues_.clear();
  if (!content_ || reported_) return;
  if (framework_ && framework_->IsCovered()) {
    // Nothing of the fight runs under a full-screen ad, and what is held there stays out of it.
    covered_ = true;
    return;
  }
  // The exchange resets the flag, so the held controls are swallowed once, on the first uncovered
  // frame.
  if (std::exchange(covered_, false)) SwallowHeldControls();
  // No time gathers while the menu is open, so closing it does not release a burst of steps.
  if (training_ && training_->menuOpen) {
    RefreshView();
    return;
  }
  const std::array<PlayerInput, 2> now = GatedControls();
  const double dt = Time::deltaTime();
  if (freezeLeft_ > 0) {
    // A frame spent in the freeze adds nothing to the accumulator, not even the part of it left
    // over once the freeze ends.
    freezeLeft_ = std::max(freezeLeft_ - dt, 0.0);
  } else {
    // At a rate of 0.5, a frame of 0.02 seconds gathers 0.01. slowLeft_ falls by the unscaled
    // time, so the slow motion lasts knockoutSlowSeconds of frame time whatever the rate; the
    // lower bound of 0.01 keeps the match moving.
    accumulator_ += slowLeft_ > 0 ? dt * std::clamp<double>(knockoutSlowRate, 0.01, 1) : dt;
    slowLeft_ = std::max(slowLeft_ - dt, 0.0);
  }
  bool stepped = false;
  // The freeze and the phase are tested again on each turn, because a step can start a super or
  // end the match while time is still gathered. The accumulator may go below zero: 0.8 of a step
  // runs one and leaves -0.2, and a full step's time next frame brings it back to 0.8.
  while (freezeLeft_ <= 0 && accumulator_ >= kStepReady / kStepRate &&
         state_.phase != RoundPhase::MatchOver) {
    accumulator_ -= 1 / kStepRate;
    StepOnce({static_cast<PlayerInput>(now[0] | pending_[0]),
              static_cast<PlayerInput>(now[1] | pending_[1])});
    // Presses saved from earlier frames go into the first step only; further steps in the same
    // frame get just the current controls.
    pending_ = {};
    stepped = true;
  }
  if (!stepped) {
    // A press on a frame without a step, between steps or during a freeze, is kept for the next
    // step; a short tap would otherwise be lost.
    for (size_t side = 0; side < 2; ++side) pending_[side] |= now[side];
  }
  // Counts unscaled frame time from the frame the match ended in. Report then sets reported_, so
  // later updates return before reaching this.
  if (state_.phase == RoundPhase::MatchOver) {
    overFor_ += Time::deltaTime();
    if (overFor_ >= resultDelay) {
      WriteReplay();
      Report(static_cast<float>(state_.timer / kStepRate));
    }
  }
  RefreshView();
}

bool BattleSession::running() const {
  return content_ && !reported_ && state_.phase != RoundPhase::MatchOver && isActiveAndEnabled();
}

float BattleSession::roundSeconds() const {
  return content_ ? static_cast<float>(state_.setup.roundFrames / kStepRate) : 0.f;
}

bool BattleSession::EndMatch(int winner, float timeLeft) {
  // Written as !(timeLeft >= 0) so that NaN is refused too; timeLeft < 0 would let it through.
  if (!running() || (winner != 0 && winner != 1) || !(timeLeft >= 0) || timeLeft > roundSeconds()) {
    return false;
  }
  const size_t side = static_cast<size_t>(winner);
  // Lifts the winner to the wins the setup needs without lowering a higher count; the loser's
  // rounds stay as played.
  state_.roundsWon[side] =
      static_cast<int16_t>(std::max<int32_t>(state_.roundsWon[side], state_.setup.WinsNeeded()));
  state_.timer = static_cast<int32_t>(std::lround(timeLeft * kStepRate));
  state_.phase = RoundPhase::MatchOver;
  state_.matchWinner = static_cast<int8_t>(winner);
  previous_ = state_;
  // The recorded inputs do not lead to a result set from outside, so the recording is dropped and
  // no replay is written.
  recorder_.reset();
  // No step runs here to raise a RoundEnd event, so the framework is told directly, before the
  // match is reported.
  if (framework_) framework_->OnRoundEnd(state_);
  Report(timeLeft);
  RefreshView();
  return true;
}

void BattleSession::Report(float timeLeft) {
  // Set before the framework is called, so an EndMatch made from inside that call is refused by
  // running().
  reported_ = true;
  if (framework_) {
    framework_->EndBattle(
        MatchResult{state_.matchWinner, {state_.roundsWon[0], state_.roundsWon[1]}, timeLeft});
  }
}

void BattleSession::StepOnce(const std::array<PlayerInput, 2>& controls) {
  std::array<PlayerInput, 2> inputs = {controls[0], humanOpponent_ ? controls[1] : PlayerInput{0}};
  if (training_) {
    inputs = training_->Inputs(state_, controls[0]);
    // Refilled before previous_ is copied, so the refill does not show up as a change made by the
    // step.
    training_->Refill(state_);
  }
  // CollectCues and StretchMoments compare the states before and after the step, so this copy has
  // to precede Step.
  previous_ = state_;
  const StepEvents events = Step(state_, *content_, inputs[0], inputs[1]);
  // Appended, since one frame may run several steps; Update empties the list at its start.
  recentEvents_.insert(recentEvents_.end(), events.begin(), events.end());
  CollectCues(previous_, state_, events, *content_, recentCues_);
  StretchMoments(events);
  if (training_) training_->AfterStep(state_, *content_, inputs[0], events);
  // Records the inputs the step really used, after any replacement above, with the state they led
  // to.
  if (recorder_) recorder_->Add(inputs[0], inputs[1], state_);
  for (const BattleEvent& event : events) {
    if (event.type != BattleEventType::RoundEnd) continue;
    if (framework_) framework_->OnRoundEnd(state_);
  }
}

void BattleSession::StretchMoments(const StepEvents& events) {
  for (size_t side = 0; side < 2; ++side) {
    const int16_t move = state_.fighters[side].move;
    // Only the step in which the move changes counts, so a super that goes on does not restart the
    // freeze at every step.
    if (move < 0 || move == previous_.fighters[side].move) continue;
    const MoveContent& content = content_->fighters[side].moves[static_cast<size_t>(move)];
    if (content.gaugeCost <= 0 || superFreezeSeconds <= 0) continue;
    // When both sides start a super in the same step, the second side's name is the one shown.
    freezeLeft_ = superFreezeSeconds;
    superName_ = content.displayName;
  }
  for (const BattleEvent& event : events) {
    if (event.type == BattleEventType::Ko) slowLeft_ = std::max<double>(knockoutSlowSeconds, 0);
  }
}

// Begin looks at the path to decide whether to record, so setting it during a match does not start
// a recording.
void BattleSession::RecordReplaysTo(std::filesystem::path file) { ReplayFile() = std::move(file); }

void BattleSession::WriteReplay() {
  if (!recorder_) return;
  std::string error;
  // Qualified because the member function of the same name hides the free one.
  if (fighting::WriteReplay(ReplayFile(), recorder_->Recorded(), error)) {
    Log::Info("fighting", "the match's replay is in {}", ReplayFile().string());
  } else {
    Log::Error("fighting", "the match's replay cannot be written: {}", error);
  }
  // Dropped whether or not the write succeeded, so it is tried once per match.
  recorder_.reset();
}

void BattleSession::RefreshView() {
  for (size_t side = 0; side < 2; ++side) {
    FighterView& f = view_.fighters[side];
    const FighterState& fighter = state_.fighters[side];
    f.name = content_->fighters[side].name;
    f.life = fighter.life;
    f.maxLife = std::max(state_.setup.sides[side].life, 1);
    // The simulation counts the gauge in the content's units; the bar counts maxGauge_ points.
    const int64_t contentMax = std::max<int64_t>(content_->fighters[side].gaugeMax, 1);
    // Multiplied in 64 bits before dividing, which avoids overflow and keeps the fraction: gauge
    // 500 of a content maximum of 1000, with maxGauge_ 300, shows 150.
    f.gauge = static_cast<int>(int64_t{fighter.gauge} * maxGauge_[side] / contentMax);
    f.maxGauge = maxGauge_[side];
    f.roundsWon = state_.roundsWon[side];
  }
  view_.timeLeft = static_cast<float>(state_.timer / kStepRate);
  view_.superName = freezeLeft_ > 0 ? superName_ : std::string();
  // Falls from 1 to 0 over the freeze: 0.25 seconds left of 0.5 gives 0.5. The small floor guards
  // the division.
  view_.superFlash =
      freezeLeft_ > 0 ? static_cast<float>(freezeLeft_ / std::max(superFreezeSeconds, 1e-3f)) : 0;
  view_.round = state_.round;
  switch (state_.phase) {
    case RoundPhase::Intro:
      // With introFrames at 120, phaseFrames above 60 announces the round, and 60 or less shows
      // "Fight!".
      view_.announcement = state_.phaseFrames > content_->rules.introFrames / 2
                               ? "Round " + std::to_string(state_.round)
                               : "Fight!";
      break;
    case RoundPhase::Fight:
      view_.announcement.clear();
      break;
    case RoundPhase::Ko:
      view_.announcement = "K.O.";
      break;
    case RoundPhase::TimeOut:
      view_.announcement = "Time";
      break;
    case RoundPhase::MatchOver:
      // A negative matchWinner means a draw, and must be ruled out before it is used as an index.
      view_.announcement =
          state_.matchWinner < 0
              ? "Draw"
              : view_.fighters[static_cast<size_t>(state_.matchWinner)].name + " wins";
      break;
  }
  // Written on every refresh, so the training option decides it and a match outside training turns
  // the boxes off.
  if (FightingConfig* config = FightingConfig::Current()) {
    config->showBoxes = training_ && training_->options.showBoxes;
  }
  if (battleInterface) battleInterface->Show(view_);
}

}  // namespace rb
