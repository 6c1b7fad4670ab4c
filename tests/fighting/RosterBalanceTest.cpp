#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/FrameData.h"

namespace rb::fighting {
namespace {

constexpr std::array<const char*, 6> kRoster{"brann", "dmitri", "kaede", "moku", "rika", "vesper"};

BattleContent Load(const char* first, const char* second) {
  std::string error;
  auto content = LoadBattleContent(RB_CONTENT_DIR, first, second, error);
  EXPECT_TRUE(content) << error;
  return content ? *content : BattleContent{};
}

bool IsLight(const MoveContent& move) {
  return move.input.motionLength == 0 && move.input.stance != Stance::Air &&
         (move.input.buttons == kInputLP || move.input.buttons == kInputLK);
}

TEST(RosterBalanceTest, LightsArePlusOnHitAndJabsLeaveAGapOnBlock) {
  for (const char* name : kRoster) {
    SCOPED_TRACE(name);
    const FighterContent fighter = Load(name, name).fighters[0];
    for (const MoveContent& move : fighter.moves) {
      if (!IsLight(move)) continue;
      SCOPED_TRACE(move.name);
      EXPECT_GT(FrameAdvantage(move, move.hitstun), 0);
      // Blocked, the next jab must start later than the defender can act, or it is a loop.
      EXPECT_LT(FrameAdvantage(move, move.blockstun), move.startup);
    }
  }
}

TEST(RosterBalanceTest, EveryJabReachesEveryCroucher) {
  for (const char* attacker : kRoster) {
    const FighterContent fighter = Load(attacker, attacker).fighters[0];
    const MoveContent& jab = fighter.moves[fighter.FindMove("5LP")];
    for (const char* defender : kRoster) {
      SCOPED_TRACE(std::string(attacker) + " against " + defender);
      const Box crouch = Load(defender, defender).fighters[0].crouchHurt;
      EXPECT_LT(jab.hitBoxes.front().box.y, crouch.y + crouch.h);
    }
  }
}

/// Whether any of P1's ground normals, started on a frame of `from` onwards while P2 is still
/// in the air, hits.
bool AnyNormalJuggles(const BattleState& from, const BattleContent& content) {
  const FighterContent& fighter = content.fighters[0];
  for (PlayerInput press : {kInputLP, kInputHP, kInputLK, kInputHK}) {
    for (int delay = 0; delay < 20; ++delay) {
      BattleState probe = from;
      for (int frame = 0; frame < delay; ++frame) Step(probe, content, 0, 0);
      if (!probe.fighters[1].airHit || !Actionable(probe.fighters[0], fighter)) continue;
      for (int frame = 0; frame < 40; ++frame) {
        for (const BattleEvent& event : Step(probe, content, frame == 0 ? press : 0, 0)) {
          if (event.type == BattleEventType::Hit && event.side == 0) return true;
        }
      }
    }
  }
  return false;
}

TEST(RosterBalanceTest, EveryCrouchingLauncherLeadsToAJuggle) {
  for (const char* name : kRoster) {
    SCOPED_TRACE(name);
    BattleContent content = Load(name, "kaede");
    content.rules.introFrames = 1;
    BattleState state = NewBattle(content, MakeSetup(content, 1));
    while (state.phase == RoundPhase::Intro) Step(state, content, 0, 0);
    state.fighters[0].x = -40 * kSubUnits;
    state.fighters[1].x = 40 * kSubUnits;
    bool launched = false;
    for (int frame = 0; frame < 30 && !launched; ++frame) {
      Step(state, content, frame == 0 ? (kInputDown | kInputHP) : kInputDown, 0);
      launched = state.fighters[1].airHit != 0;
    }
    ASSERT_TRUE(launched);
    while (!Actionable(state.fighters[0], content.fighters[0]) && state.fighters[1].airHit) {
      Step(state, content, 0, 0);
    }
    EXPECT_TRUE(AnyNormalJuggles(state, content));
  }
}

/// Expert against Expert over every pair of different fighters, seeded, each fighter on each side
/// in turn: the same seeds in the same order, so a shorter run is the start of a longer one.
struct RoundRobin {
  std::array<std::array<int, kRoster.size()>, kRoster.size()> wins{};    // [a][b]: a's wins
  std::array<std::array<int, kRoster.size()>, kRoster.size()> played{};  // [a][b] = [b][a]

  int PairPercent(size_t a, size_t b) const { return wins[a][b] * 100 / played[a][b]; }
  int OverallPercent(size_t a) const {
    int won = 0, total = 0;
    for (size_t b = 0; b < kRoster.size(); ++b) {
      won += wins[a][b];
      total += played[a][b];
    }
    return won * 100 / total;
  }
};

RoundRobin PlayRoundRobin(int matchesPerPair) {
  RoundRobin table;
  std::array<std::array<BattleContent, kRoster.size()>, kRoster.size()> content;
  for (size_t a = 0; a < kRoster.size(); ++a) {
    for (size_t b = 0; b < kRoster.size(); ++b) {
      if (a != b) content[a][b] = Load(kRoster[a], kRoster[b]);
    }
  }
  uint64_t pairSeed = 0;
  for (size_t a = 0; a < kRoster.size(); ++a) {
    for (size_t b = a + 1; b < kRoster.size(); ++b, pairSeed += 1000) {
      for (int match = 0; match < matchesPerPair; ++match) {
        const bool swapped = match % 2 == 1;  // b on the left
        const BattleContent& fight = swapped ? content[b][a] : content[a][b];
        MatchSetup setup = MakeSetup(fight, 7000 + pairSeed + static_cast<uint64_t>(match));
        for (SideSetup& side : setup.sides) {
          side.controller = Controller::Cpu;
          side.tier = CpuTier::Expert;
        }
        BattleState state = NewBattle(fight, setup);
        while (state.phase != RoundPhase::MatchOver) Step(state, fight, 0, 0);
        ++table.played[a][b];
        ++table.played[b][a];
        if (state.matchWinner < 0) continue;  // a draw is a win for neither
        const bool leftWon = state.matchWinner == 0;
        ++(leftWon != swapped ? table.wins[a][b] : table.wins[b][a]);
      }
    }
  }
  return table;
}

void Print(const RoundRobin& table, int matchesPerPair) {
  std::printf("Expert vs Expert, %d matches a pair: row's wins %% against column\n%-8s",
              matchesPerPair, "");
  for (const char* name : kRoster) std::printf("%8s", name);
  std::printf("%9s\n", "overall");
  for (size_t a = 0; a < kRoster.size(); ++a) {
    std::printf("%-8s", kRoster[a]);
    for (size_t b = 0; b < kRoster.size(); ++b) {
      if (a == b) {
        std::printf("%8s", "-");
      } else {
        std::printf("%7d%%", table.PairPercent(a, b));
      }
    }
    std::printf("%8d%%\n", table.OverallPercent(a));
  }
}

/// Match-ups the data does not bring into the band yet: the favourite, the other, and the
/// favourite's highest rate over the full sample (100 a pair), which they must not pass.
struct OpenMatchUp {
  const char* favourite;
  const char* other;
  int highest;
};
constexpr OpenMatchUp kOpenMatchUps[] = {
    {"brann", "moku", 89}, {"vesper", "moku", 85}, {"dmitri", "brann", 72}};

size_t RosterIndex(const char* name) {
  return static_cast<size_t>(std::find_if(kRoster.begin(), kRoster.end(),
                                          [&](const char* n) { return std::string(n) == name; }) -
                             kRoster.begin());
}

// Expert against Expert no fighter wins much more or less than half its matches, nor any
// match-up much more than two in three. RB_BALANCE_MATCHES sets the matches a pair: from 100 up
// the bands hold as they are; the default, short enough for every build, widens each band by
// one standard error of a 50 % rate over its smaller sample (3 points overall, 7 a pair).
TEST(RosterBalanceTest, ExpertRoundRobinStaysBalanced) {
  const char* asked = std::getenv("RB_BALANCE_MATCHES");
  const int matches = asked ? std::max(2, std::atoi(asked)) : 40;
  const RoundRobin table = PlayRoundRobin(matches);
  Print(table, matches);
  const int others = static_cast<int>(kRoster.size()) - 1;
  auto slack = [&](int sample) {
    return matches >= 100 ? 0 : static_cast<int>(50 / std::sqrt(static_cast<double>(sample)));
  };
  const int overallSlack = slack(matches * others), pairSlack = slack(matches);
  auto highest = [&](size_t a, size_t b) {
    for (const OpenMatchUp& open : kOpenMatchUps) {
      if (RosterIndex(open.favourite) == a && RosterIndex(open.other) == b) return open.highest;
      if (RosterIndex(open.favourite) == b && RosterIndex(open.other) == a) return 100;
    }
    return 70;
  };
  for (size_t a = 0; a < kRoster.size(); ++a) {
    SCOPED_TRACE(kRoster[a]);
    EXPECT_GE(table.OverallPercent(a), 40 - overallSlack);
    EXPECT_LE(table.OverallPercent(a), 60 + overallSlack);
    for (size_t b = 0; b < kRoster.size(); ++b) {
      if (a == b) continue;
      SCOPED_TRACE(std::string("against ") + kRoster[b]);
      // The lower band is the other side's upper one, so each pair is checked from both ends.
      EXPECT_GE(table.PairPercent(a, b), 100 - highest(b, a) - pairSlack);
      EXPECT_LE(table.PairPercent(a, b), highest(a, b) + pairSlack);
    }
  }
}

}  // namespace
}  // namespace rb::fighting
