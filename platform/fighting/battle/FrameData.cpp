#include "fighting/battle/FrameData.h"

#include <fmt/format.h>
#include <optional>
#include <vector>

#include "fighting/battle/Battle.h"

namespace rb::fighting {
namespace {

const char* GuardName(Guard guard) {
  switch (guard) {
    case Guard::High:
      return "high";
    case Guard::Mid:
      return "mid";
    case Guard::Low:
      return "low";
    case Guard::Throw:
      return "throw";
  }
  return "";
}

/// A numpad direction as held by a fighter facing right.
PlayerInput Direction(int numpad) {
  PlayerInput input = 0;
  if (numpad <= 3) input |= kInputDown;
  if (numpad >= 7) input |= kInputUp;
  if (numpad % 3 == 1) input |= kInputLeft;
  if (numpad % 3 == 0) input |= kInputRight;
  return input;
}

/// The frames of input that start `move` for a fighter facing right, the press on the last.
std::vector<PlayerInput> Entry(const MoveContent& move) {
  std::vector<PlayerInput> frames;
  for (int step = 0; step < move.input.motionLength; ++step) {
    frames.push_back(Direction(move.input.motion[step]));
  }
  if (frames.empty()) frames.push_back(move.input.stance == Stance::Crouch ? kInputDown : 0);
  // "Any of" inputs (P, K) are entered with their lowest button.
  PlayerInput buttons = move.input.buttons;
  if (move.input.anyButton) buttons &= static_cast<PlayerInput>(-buttons);
  frames.back() |= buttons;
  return frames;
}

struct Measured {
  int advantage = 0;
  bool knockdown = false;
};

/// Plays `move` of side 0 against side 1 standing at point-blank range (touching push boxes; an
/// air move from the lowest height at which it still connects) and measures the frames side 0
/// can act before side 1 once it is over; nothing when it never connects.
std::optional<Measured> Measure(const BattleContent& content, int moveIndex, bool blocked) {
  const MoveContent& move = content.fighters[0].moves[moveIndex];
  const bool air = move.input.stance == Stance::Air;
  // Side 1 faces left: back is right. It guards only as the attack arrives, so a slow one
  // does not see it walk out of reach.
  const PlayerInput back = move.guard == Guard::Low ? kInputRight | kInputDown : kInputRight;
  const std::vector<PlayerInput> entry = Entry(move);
  for (int height = 0; height <= (air ? 300 : 0); height += 2) {
    BattleState state = NewBattle(content, MakeSetup(content, 1));
    state.phase = RoundPhase::Fight;
    state.phaseFrames = 0;
    FighterState& attacker = state.fighters[0];
    FighterState& defender = state.fighters[1];
    attacker.x = 0;
    defender.x = (content.fighters[0].pushWidth + content.fighters[1].pushWidth) / 2;
    attacker.gauge = content.fighters[0].gaugeMax;
    if (air) {
      attacker.airborne = 1;
      attacker.y = height * kSubUnits;
    }
    bool contact = false;
    int attackerFree = -1, defenderFree = -1;  // the first frames each can act after contact
    for (int frame = 0; frame < 400 && (attackerFree < 0 || defenderFree < 0); ++frame) {
      if (contact) {
        if (attackerFree < 0 && Actionable(state.fighters[0], content.fighters[0])) {
          attackerFree = frame;
        }
        if (defenderFree < 0 && Actionable(state.fighters[1], content.fighters[1])) {
          defenderFree = frame;
        }
      }
      PlayerInput press = frame < static_cast<int>(entry.size()) ? entry[frame] : 0;
      const FighterState& now = state.fighters[0];
      bool arriving = (now.move == moveIndex && now.moveFrame + 1 >= move.FirstActive()) ||
                      now.projectile.move >= 0 || state.fighters[1].blockstun > 0;
      PlayerInput guard = blocked && arriving ? back : PlayerInput{0};
      for (const BattleEvent& event : Step(state, content, press, guard)) {
        bool ours = event.side == 0 && event.move == moveIndex;
        if (ours && (event.type == BattleEventType::Hit || event.type == BattleEventType::Block)) {
          if (blocked != (event.type == BattleEventType::Block)) return std::nullopt;
          contact = true;
          attackerFree = defenderFree = -1;
        }
      }
      if (!contact && air && !state.fighters[0].airborne) break;  // landed without touching
    }
    if (attackerFree >= 0 && defenderFree >= 0) {
      bool down = !blocked && (move.guard == Guard::Throw || move.launches ||
                               move.knockdown != Knockdown::None);
      return Measured{defenderFree - attackerFree, down};
    }
  }
  return std::nullopt;
}

/// An advantage as the table shows it: +3, 0, -6, with "KD" when the opponent was knocked down.
std::string Advantage(const std::optional<Measured>& measured) {
  if (!measured) return "-";
  int frames = measured->advantage;
  std::string value = frames > 0 ? fmt::format("+{}", frames) : fmt::format("{}", frames);
  return measured->knockdown ? "KD " + value : value;
}

std::string Window(const char* what, const FrameWindow& window) {
  return window.to >= window.from ? fmt::format("{} {}-{}", what, window.from, window.to) : "";
}

/// The move's invulnerable and armored frames: "strike 1-7", "throw 1-5 armor 3-9".
std::string Protection(const MoveContent& move) {
  std::string text;
  for (const std::string& part :
       {Window("strike", move.strikeInvulnerable), Window("throw", move.throwInvulnerable),
        Window("armor", move.armor)}) {
    if (part.empty()) continue;
    text += (text.empty() ? "" : " ") + part;
  }
  return text.empty() ? "-" : text;
}

/// The frames the move cancels on: "4-8", "6-10 hit".
std::string Cancels(const MoveContent& move) {
  std::string text;
  for (const CancelRule& rule : move.cancels) {
    std::string on = rule.onHit && rule.onBlock ? "" : rule.onHit ? " hit" : " block";
    text += fmt::format("{}{}-{}{}", text.empty() ? "" : " ", rule.from, rule.to, on);
  }
  return text.empty() ? "-" : text;
}

}  // namespace

int FrameAdvantage(const MoveContent& move, int stun) {
  // Both sides sit out the same hitstop; after it the attacker still has the rest of the active
  // frames and the recovery, the defender its stun.
  return stun - (move.active - 1 + move.recovery);
}

std::string FrameDataTable(const BattleContent& content) {
  const FighterContent& fighter = content.fighters[0];
  constexpr auto kRow = "{:<10}{:>8}{:>7}{:>9}{:>9}{:>9}{:>7}  {:<6} {:<22} {}\n";
  std::string table = fighter.name + "\n";
  table += fmt::format(kRow, "move", "startup", "active", "recovery", "on hit", "on block",
                       "damage", "guard", "invulnerable", "cancels");
  for (size_t index = 0; index < fighter.moves.size(); ++index) {
    const MoveContent& move = fighter.moves[index];
    const int moveIndex = static_cast<int>(index);
    std::string onBlock =
        move.guard == Guard::Throw ? "-" : Advantage(Measure(content, moveIndex, true));
    // A multi-hit move: hits × damage of each, all active frames used from the first.
    std::string damage =
        move.hitEvery > 0 ? fmt::format("{}x{}", (move.active - 1) / move.hitEvery + 1, move.damage)
                          : fmt::format("{}", move.damage);
    table += fmt::format(kRow, move.name, move.startup, move.active, move.recovery,
                         Advantage(Measure(content, moveIndex, false)), onBlock, damage,
                         GuardName(move.guard), Protection(move), Cancels(move));
  }
  return table;
}

}  // namespace rb::fighting
