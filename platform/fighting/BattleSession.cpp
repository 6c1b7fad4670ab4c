#include "fighting/BattleSession.h"

#include <algorithm>
#include <cctype>
#include <limits>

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

namespace rb {
namespace {

using namespace fighting;

// The fighter's content file: content/fighters/<lower-case name>.json.
std::string ContentName(const std::string& fighter) {
  std::string name = fighter;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

struct Binding {
  const char* key;
  PlayerInput bit;
};

constexpr Binding kPlayer1[] = {{"w", kInputUp},    {"s", kInputDown}, {"a", kInputLeft},
                                {"d", kInputRight}, {"j", kInputLP},   {"k", kInputLK},
                                {"u", kInputHP},    {"i", kInputHK}};
constexpr Binding kArrows[] = {
    {"up", kInputUp}, {"down", kInputDown}, {"left", kInputLeft}, {"right", kInputRight}};
constexpr Binding kPlayer2Buttons[] = {
    {"keypad 1", kInputLP}, {"keypad 2", kInputLK}, {"keypad 4", kInputHP}, {"keypad 5", kInputHK}};

template <size_t N>
PlayerInput Read(const Binding (&bindings)[N]) {
  PlayerInput input = 0;
  for (const Binding& b : bindings) {
    if (Input::GetKey(b.key)) input |= b.bit;
  }
  return input;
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
  return CpuTier::Normal;
}

}  // namespace

void BattleSession::Register(TypeRegistry& r) {
  r.Register<BattleSession>("BattleSession")
      .Field("battleInterface", &BattleSession::battleInterface)
      .Field("resultDelay", &BattleSession::resultDelay);
}

bool BattleSession::Begin(const FightingConfig& config, bool training) {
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
  training_ = training;
  humanOpponent_ = !config.player2IsCpu;
  MatchSetup setup = MakeSetup(
      *content_, static_cast<uint64_t>(Random::Range(0, std::numeric_limits<int>::max())));
  const std::string* choices[2] = {&config.player1Choice, &config.player2Choice};
  for (size_t side = 0; side < 2; ++side) {
    // The roster's life points are the game's record of the fighter; the content's stay when the
    // roster does not list it.
    if (const CharacterEntry* entry = config.FindCharacter(*choices[side])) {
      setup.sides[side].life = entry->lifePoints;
    }
  }
  if (config.player2IsCpu && !training) {
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = Tier(config.cpuDifficulty);
  }
  setup.totalRounds = std::max(config.totalRounds, 1);
  setup.roundFrames = std::max(static_cast<int32_t>(config.roundTimer * kStepRate), 1);
  if (FightingFramework* framework = FightingFramework::Current()) {
    framework->ConfigureMatch(config, setup);
  }
  state_ = NewBattle(*content_, setup);
  previous_ = state_;
  recentEvents_.clear();
  accumulator_ = 0;
  overFor_ = 0;
  reported_ = false;
  RefreshView();
  return true;
}

void BattleSession::Update() {
  recentEvents_.clear();
  if (!content_ || reported_) return;
  accumulator_ += Time::deltaTime();
  while (accumulator_ >= 1 / kStepRate && state_.phase != RoundPhase::MatchOver) {
    accumulator_ -= 1 / kStepRate;
    StepOnce();
  }
  if (state_.phase == RoundPhase::MatchOver) {
    overFor_ += Time::deltaTime();
    if (overFor_ >= resultDelay) {
      reported_ = true;
      if (FightingFramework* framework = FightingFramework::Current()) {
        framework->EndBattle(state_.matchWinner == 0, state_.roundsWon[0], state_.roundsWon[1]);
      }
    }
  }
  RefreshView();
}

void BattleSession::StepOnce() {
  PlayerInput player1 = Read(kPlayer1);
  if (Input::GetButton("Jump")) player1 |= kInputLP;
  PlayerInput player2 = 0;
  if (humanOpponent_) {
    player2 = Read(kArrows) | Read(kPlayer2Buttons);
  } else {
    player1 |= Read(kArrows);
  }
  previous_ = state_;
  const StepEvents events = Step(state_, *content_, player1, training_ ? PlayerInput{0} : player2);
  recentEvents_.insert(recentEvents_.end(), events.begin(), events.end());
  for (const BattleEvent& event : events) {
    if (event.type != BattleEventType::RoundEnd) continue;
    if (FightingFramework* framework = FightingFramework::Current()) framework->OnRoundEnd(state_);
  }
}

void BattleSession::RefreshView() {
  for (size_t side = 0; side < 2; ++side) {
    FighterView& f = view_.fighters[side];
    const FighterState& fighter = state_.fighters[side];
    f.name = content_->fighters[side].name;
    f.life = fighter.life;
    f.maxLife = std::max(state_.setup.sides[side].life, 1);
    f.gauge = fighter.gauge;
    f.maxGauge = std::max(content_->fighters[side].gaugeMax, 1);
    f.roundsWon = state_.roundsWon[side];
  }
  view_.timeLeft = static_cast<float>(state_.timer / kStepRate);
  view_.round = state_.round;
  switch (state_.phase) {
    case RoundPhase::Intro:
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
      view_.announcement =
          state_.matchWinner < 0
              ? "Draw"
              : view_.fighters[static_cast<size_t>(state_.matchWinner)].name + " wins";
      break;
  }
  if (FightingConfig* config = FightingConfig::Current()) {
    // The battle camera holds still while nobody fights.
    config->freezeCamera = state_.phase != RoundPhase::Fight;
  }
  if (battleInterface) battleInterface->Show(view_);
}

}  // namespace rb
