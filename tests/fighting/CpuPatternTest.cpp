// The CPU against the simple patterns that beat a weak fighting-game AI, and its tiers against
// each other, over seeded matches driven headless through Step. Every fighter plays both roles,
// paired round the roster, so no one match-up decides a rate.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"

namespace rb::fighting {
namespace {

constexpr std::array<const char*, 6> kRoster{"brann", "dmitri", "kaede", "moku", "rika", "vesper"};
constexpr int kMatches = 72;  // per pattern and tier, and per tier pairing
// Shorter rounds than the game's keep a turtle's time-outs quick; the rest of the rules stay.
constexpr int kRoundSeconds = 45;

enum class Pattern { WalkJab, DownBackLowKick, BackHeavyPoke, WalkThrow, JumpIn, Turtle };
constexpr std::array<Pattern, 6> kPatterns{Pattern::WalkJab,   Pattern::DownBackLowKick,
                                           Pattern::BackHeavyPoke, Pattern::WalkThrow,
                                           Pattern::JumpIn,    Pattern::Turtle};

const char* Name(Pattern pattern) {
  switch (pattern) {
    case Pattern::WalkJab: return "walk-and-jab";
    case Pattern::DownBackLowKick: return "down-back 2LK mash";
    case Pattern::BackHeavyPoke: return "hold-back 5HK poke";
    case Pattern::WalkThrow: return "walk-and-throw";
    case Pattern::JumpIn: return "repeated jump-in";
    case Pattern::Turtle: return "turtle";
  }
  return "";
}

const BattleContent& Pairing(int first, int second) {
  static std::map<std::pair<int, int>, BattleContent> loaded;
  auto key = std::pair{first, second};
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  std::string error;
  auto content = LoadBattleContent(RB_CONTENT_DIR, kRoster[first], kRoster[second], error);
  if (!content) {
    ADD_FAILURE() << error;
    std::abort();
  }
  return loaded.emplace(key, *content).first->second;
}

/// The match's pairing for `seed`: every ordered pair of fighters in turn, mirrors included.
std::pair<int, int> Fighters(int seed) {
  int pair = seed % 36;
  return {pair % 6, (pair / 6 + pair) % 6};
}

int MoveOf(const FighterContent& fighter, Stance stance, PlayerInput button) {
  for (size_t i = 0; i < fighter.moves.size(); ++i) {
    const MoveInput& input = fighter.moves[i].input;
    if (input.motionLength == 0 && input.stance == stance && input.buttons == button) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

/// Side 0's input for `pattern`: a player who found one thing and does it all match long.
PlayerInput PatternInput(Pattern pattern, const BattleState& state, const BattleContent& content) {
  const FighterState& self = state.fighters[0];
  const FighterState& other = state.fighters[1];
  const FighterContent& own = content.fighters[0];
  const int facing = self.facing;
  const bool tap = state.frame % 2 == 0;  // a mash: a fresh press every other frame
  const int32_t distance = std::abs(other.x - self.x);
  const int32_t theirFront = content.fighters[1].standHurt.x + content.fighters[1].standHurt.w;
  switch (pattern) {
    case Pattern::WalkJab:
      return FromNumpad(6, facing) | (tap ? kInputLP : 0);
    case Pattern::DownBackLowKick:
      return FromNumpad(1, facing) | (tap ? kInputLK : 0);
    case Pattern::BackHeavyPoke: {
      const MoveContent& poke = own.moves[MoveOf(own, Stance::Stand, kInputHK)];
      bool inRange = distance <= poke.reach + theirFront;
      return FromNumpad(4, facing) | (inRange && tap ? kInputHK : 0);
    }
    case Pattern::WalkThrow: {
      const MoveContent& grab = own.moves[MoveOf(own, Stance::Stand, kInputThrow)];
      return distance <= grab.throwRange ? (tap ? kInputThrow : 0) : FromNumpad(6, facing);
    }
    case Pattern::JumpIn: {
      if (!self.airborne) return FromNumpad(9, facing);
      int air = MoveOf(own, Stance::Air, kInputHP);
      if (air < 0) air = MoveOf(own, Stance::Air, kInputHK);
      bool falling = self.vy < 0;
      return falling && tap ? own.moves[air].input.buttons : 0;
    }
    case Pattern::Turtle:
      return FromNumpad(1, facing);
  }
  return 0;
}

MatchSetup Setup(const BattleContent& content, uint64_t seed) {
  MatchSetup setup = MakeSetup(content, seed);
  setup.roundFrames = kRoundSeconds * 60;
  return setup;
}

/// The winner of one match: 0, 1, or -1 for a draw.
template <typename InputOf>
int Play(const BattleContent& content, const MatchSetup& setup, InputOf inputOf) {
  BattleState state = NewBattle(content, setup);
  while (state.phase != RoundPhase::MatchOver) Step(state, content, inputOf(state), 0);
  return state.matchWinner;
}

/// Percent of kMatches the pattern wins against `tier`.
int PatternWins(Pattern pattern, CpuTier tier) {
  int wins = 0;
  for (int seed = 0; seed < kMatches; ++seed) {
    auto [first, second] = Fighters(seed);
    const BattleContent& content = Pairing(first, second);
    MatchSetup setup = Setup(content, 1000 + seed);
    setup.sides[1].controller = Controller::Cpu;
    setup.sides[1].tier = tier;
    auto input = [&](const BattleState& state) { return PatternInput(pattern, state, content); };
    if (Play(content, setup, input) == 0) ++wins;
  }
  return wins * 100 / kMatches;
}

/// Percent of kMatches `stronger` wins against `weaker`, the sides swapping every match.
int TierWins(CpuTier stronger, CpuTier weaker) {
  int wins = 0;
  for (int seed = 0; seed < kMatches; ++seed) {
    auto [first, second] = Fighters(seed);
    const BattleContent& content = Pairing(first, second);
    MatchSetup setup = Setup(content, 2000 + seed);
    int strongSide = seed % 2;
    setup.sides[strongSide].controller = Controller::Cpu;
    setup.sides[strongSide].tier = stronger;
    setup.sides[1 - strongSide].controller = Controller::Cpu;
    setup.sides[1 - strongSide].tier = weaker;
    if (Play(content, setup, [](const BattleState&) { return PlayerInput{0}; }) == strongSide) {
      ++wins;
    }
  }
  return wins * 100 / kMatches;
}

constexpr std::array<CpuTier, 4> kTiers{CpuTier::Easy, CpuTier::Normal, CpuTier::Hard,
                                        CpuTier::Expert};
constexpr std::array<const char*, 4> kTierNames{"Easy", "Normal", "Hard", "Expert"};

TEST(CpuPatternTest, NoSinglePatternBeatsTheHardOrExpertCpu) {
  std::printf("%-20s %7s %7s   (the pattern's wins of %d matches)\n", "pattern", "Hard", "Expert",
              kMatches);
  for (Pattern pattern : kPatterns) {
    int hard = PatternWins(pattern, CpuTier::Hard);
    int expert = PatternWins(pattern, CpuTier::Expert);
    std::printf("%-20s %6d%% %6d%%\n", Name(pattern), hard, expert);
    EXPECT_LT(hard, 50) << Name(pattern) << " against Hard";
    EXPECT_LT(expert, 30) << Name(pattern) << " against Expert";
  }
}

TEST(CpuPatternTest, EachTierBeatsTheTierBelow) {
  for (size_t tier = 1; tier < kTiers.size(); ++tier) {
    int rate = TierWins(kTiers[tier], kTiers[tier - 1]);
    std::printf("%s beats %s in %d%% of %d matches\n", kTierNames[tier], kTierNames[tier - 1],
                rate, kMatches);
    EXPECT_GE(rate, 70) << kTierNames[tier] << " against " << kTierNames[tier - 1];
  }
}

}  // namespace
}  // namespace rb::fighting
