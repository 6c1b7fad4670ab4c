/*
 * Works out which sounds one simulation step should make, reading the battle states without
 * changing them. CollectCues first translates the step's events, then compares each fighter before
 * and after the step for what it does not take from events: falls, super starts, missed moves and
 * footsteps. Cues are appended to the caller's list, which is not cleared here. Announcer and
 * crowd cues carry side -1 and the midpoint between the fighters.
 */
#include "fighting/battle/SoundCues.h"

#include <cstdlib>

namespace rb::fighting {
namespace {

// Returns null for a side or move index out of range, including the negative index of a fighter
// without a move, so callers test the pointer instead of the index.
const MoveContent* Move(const BattleContent& content, int side, int move) {
  if (side < 0 || side > 1) return nullptr;
  const std::vector<MoveContent>& moves = content.fighters[side].moves;
  return move >= 0 && move < static_cast<int>(moves.size()) ? &moves[move] : nullptr;
}

// The order decides when several tests hold: a throw that knocks down is still Throw, and a gauge
// move with heavy damage is HitSuper.
SoundCue HitCue(const MoveContent* move) {
  if (!move) return SoundCue::HitLight;
  if (move->throwRange > 0) return SoundCue::Throw;
  if (move->gaugeCost > 0) return SoundCue::HitSuper;
  if (move->knockdown != Knockdown::None || move->launches || move->damage >= kHeavyDamage)
    return SoundCue::HitHeavy;
  return SoundCue::HitLight;
}

// Both sides must be one win short, such as 1-1 when 2 wins are needed. The round test matters
// when 1 win is enough: 0-0 would otherwise make round 1 final.
bool FinalRound(const BattleState& state) {
  const int32_t last = state.setup.WinsNeeded() - 1;
  return state.round > 1 && state.roundsWon[0] == last && state.roundsWon[1] == last;
}

SoundCue RoundCall(const BattleState& state) {
  if (FinalRound(state)) return SoundCue::CallFinalRound;
  return state.round == 1 ? SoundCue::CallRound1 : SoundCue::CallRound2;
}

void EventCues(const BattleState& after, const StepEvents& events, const BattleContent& content,
               std::vector<CueEvent>& out) {
  const int32_t centre = (after.fighters[0].x + after.fighters[1].x) / 2;
  for (const BattleEvent& e : events) {
    switch (e.type) {
      case BattleEventType::Hit:
        out.push_back({HitCue(Move(content, e.side, e.move)), e.side, e.x});
        break;
      case BattleEventType::Block:
        out.push_back({SoundCue::Block, e.side, e.x});
        break;
      case BattleEventType::ThrowEscape:
        out.push_back({SoundCue::ThrowEscape, e.side, e.x});
        break;
      case BattleEventType::ProjectileFired:
        // The mask keeps the index at 0 or 1 whatever the side holds.
        out.push_back({SoundCue::Whiff, e.side, after.fighters[e.side & 1].x});
        break;
      case BattleEventType::Ko: {
        // Placed at the fighter opposite the event's side, or midway when the side is negative.
        const int32_t x = e.side >= 0 ? after.fighters[1 - e.side].x : centre;
        out.push_back({SoundCue::Ko, e.side, x});
        out.push_back({SoundCue::Crowd, -1, centre});
        out.push_back({SoundCue::CallKo, -1, centre});
        break;
      }
      case BattleEventType::TimeOut:
        out.push_back({SoundCue::CallTime, -1, centre});
        break;
      case BattleEventType::RoundIntro:
        out.push_back({RoundCall(after), -1, centre});
        break;
      case BattleEventType::RoundStart:
        out.push_back({SoundCue::CallFight, -1, centre});
        break;
      case BattleEventType::RoundEnd:
        if (e.side >= 0 && after.fighters[e.side].life == after.setup.sides[e.side].life) {
          out.push_back({SoundCue::CallPerfect, -1, centre});
        }
        break;
      case BattleEventType::MatchOver:
        break;
    }
  }
}

void FighterCues(const BattleState& before, const BattleState& after, const BattleContent& content,
                 int side, std::vector<CueEvent>& out) {
  const FighterState& was = before.fighters[side];
  const FighterState& is = after.fighters[side];
  const auto who = static_cast<int8_t>(side);
  if (was.knockdown == 0 && is.knockdown > 0) out.push_back({SoundCue::Knockdown, who, is.x});
  if (const MoveContent* move = Move(content, side, is.move)) {
    // A frame counter that went back means the same move began again, for example from 20 to 0; an
    // unchanged counter does not count as a start.
    const bool started = was.move != is.move || was.moveFrame > is.moveFrame;
    if (started && move->gaugeCost > 0) out.push_back({SoundCue::SuperStart, who, is.x});
    // The last active frame passed with nothing touched: the move cut the air.
    const bool sameMove = was.move == is.move && was.moveFrame <= is.moveFrame;
    // The strict and non-strict comparisons make this fire once: with a last active frame of 7,
    // the step from 6 to 7 passes and 7 to 8 does not. Moves without hit boxes are left out.
    if (sameMove && !move->hitBoxes.empty() && is.connect == Connect::None &&
        was.moveFrame < move->LastActive() && is.moveFrame >= move->LastActive()) {
      out.push_back({SoundCue::Whiff, who, is.x});
    }
  }
  // A landing sounds at once, while walking steps follow the battle's frame number. Side 1 is
  // shifted by half an interval, so if kStepFrames were 16, side 0 would step on frames 0 and 16
  // and side 1 on 8 and 24.
  if (was.airborne && !is.airborne && is.knockdown == 0) {
    out.push_back({SoundCue::Step, who, is.x});
  } else if (!is.airborne && is.move < 0 && is.x != was.x && is.hitstun == 0 && is.blockstun == 0 &&
             is.knockdown == 0 &&
             (after.frame + static_cast<uint32_t>(side) * kStepFrames / 2) % kStepFrames == 0) {
    out.push_back({SoundCue::Step, who, is.x});
  }
}

}  // namespace

void CollectCues(const BattleState& before, const BattleState& after, const StepEvents& events,
                 const BattleContent& content, std::vector<CueEvent>& out) {
  EventCues(after, events, content, out);
  for (int side = 0; side < 2; ++side) FighterCues(before, after, content, side, out);
}

}  // namespace rb::fighting
