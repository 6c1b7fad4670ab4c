#pragma once
#include <string>

#include "engine/model/ModelManifest.h"

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb {

/// The pose clip a fighter's model shows for one battle state, and where in it.
///
/// A move shows the clip named after the move, held at the move's phase: attack clips run 0 to 1
/// over the startup, 1 to 2 over the active frames and 2 to 3 over the recovery, so the active
/// frames always show the extended limb whatever the move's frame data. Everything else plays
/// its clip on its own from the start (`held` false): victory for the winner once a round or the
/// match is decided, knockdown, hit (stun, being thrown), block or crouchBlock, jump, crouch,
/// walk while moving toward the way it faces and walk_back (the walk's keys from the end) while
/// moving away, idle.
struct PoseChoice {
  std::string clip;
  float time = 0;     // the clip time of a held pose
  bool held = false;  // the time comes from the state; otherwise the clip plays on its own

  bool operator==(const PoseChoice&) const = default;
};

/// The phase time (0 to 3, see PoseChoice) of `moveFrame` (1 is the move's first frame).
float MovePhaseTime(const fighting::MoveContent& move, int moveFrame);

/// The time in a model's clip of a move (ModelManifest::MoveClip) of phase time `phase`
/// (MovePhaseTime): the startup runs from 0 to activeStart, the active frames from activeStart to
/// activeEnd, the recovery from activeEnd to end, so the active frames show the clip's active
/// part whatever the move's frame data.
float MoveClipTime(float phase, const ModelManifest::MoveClip& clip);

/// `pose` in a skinned model's own clips: a move's held pose plays the manifest's clip of the
/// move at its MoveClipTime (an untimed clip on its own from the start), the other poses the clip battleClips names for them (walk is
/// walk_forward, hit is hit_high, ...), their own name when it names none.
PoseChoice ModelPose(const PoseChoice& pose, const ModelManifest::Entry& model);

/// The pose of fighter `side` in `state`.
PoseChoice ChoosePose(const fighting::BattleState& state, size_t side,
                      const fighting::FighterContent& content);

}  // namespace rb
