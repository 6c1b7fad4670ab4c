#include "fighting/FighterPose.h"

#include <algorithm>

namespace rb {

using namespace fighting;

float MovePhaseTime(const MoveContent& move, int moveFrame) {
  // Frame f of a phase of n frames sits at (f - 1) / max(n - 1, 1) of it, so the phase's first
  // and last frames reach its ends: the first active frame shows the limb fully out.
  auto within = [](int frame, int frames) {
    if (frames <= 1) return 0.0f;
    return static_cast<float>(frame - 1) / static_cast<float>(frames - 1);
  };
  if (moveFrame <= move.startup) {
    // Startup ends one frame short of the extension: its last frame is not yet active.
    return move.startup > 0
               ? static_cast<float>(std::max(moveFrame, 1) - 1) / static_cast<float>(move.startup)
               : 1.0f;
  }
  if (moveFrame <= move.LastActive()) return 1 + within(moveFrame - move.startup, move.active);
  const int intoRecovery = moveFrame - move.LastActive();
  if (move.recovery <= 0) return 3;
  return 2 + std::min(static_cast<float>(intoRecovery) / static_cast<float>(move.recovery), 1.0f);
}

float MoveClipTime(float phase, const ModelManifest::MoveClip& clip) {
  const float ends[4] = {0, clip.activeStart, clip.activeEnd, clip.end};
  const float at = std::clamp(phase, 0.0f, 3.0f);
  const int part = std::min(static_cast<int>(at), 2);
  return ends[part] + (ends[part + 1] - ends[part]) * (at - static_cast<float>(part));
}

PoseChoice ModelPose(const PoseChoice& pose, const ModelManifest::Entry& model) {
  if (pose.held) {
    auto move = model.moves.find(pose.clip);
    if (move == model.moves.end()) return pose;
    if (!move->second.timed) return {move->second.clip};
    return {move->second.clip, MoveClipTime(pose.time, move->second), true};
  }
  auto clip = model.battleClips.find(pose.clip);
  return clip == model.battleClips.end() ? pose : PoseChoice{clip->second, pose.time, pose.held};
}

PoseChoice ChoosePose(const BattleState& state, size_t side, const FighterContent& content) {
  const FighterState& f = state.fighters[side];
  const bool decided = state.phase == RoundPhase::Ko || state.phase == RoundPhase::TimeOut ||
                       state.phase == RoundPhase::MatchOver;
  const int winner = state.phase == RoundPhase::MatchOver ? state.matchWinner : state.roundWinner;
  if (decided && winner == static_cast<int>(side) && !f.airborne) return {"victory"};
  if (f.knockdown > 0 || f.life <= 0) return {"knockdown"};
  if (f.hitstun > 0 || f.thrownFrames > 0) return {"hit"};
  if (f.blockstun > 0 || f.blocking) return {f.crouching ? "crouchBlock" : "block"};
  if (f.move >= 0 && static_cast<size_t>(f.move) < content.moves.size()) {
    const MoveContent& move = content.moves[static_cast<size_t>(f.move)];
    return {move.name, MovePhaseTime(move, f.moveFrame), true};
  }
  if (f.airborne) return {"jump"};
  if (f.crouching) return {"crouch"};
  // Moving away from the way it faces (walking or dashing back) plays the walk backward.
  if (f.vx != 0) return {f.vx * f.facing < 0 ? "walk_back" : "walk"};
  if (f.dashFrames > 0) return {"walk"};
  return {"idle"};
}

}  // namespace rb
