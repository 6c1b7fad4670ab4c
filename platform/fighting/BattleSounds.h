#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "fighting/battle/BattleState.h"
#include "fighting/battle/SoundCues.h"

namespace rb {

/// Plays the battle session's sound cues for the battle stage: effects on the Effects bus,
/// panned by where on the screen they happen (the camera keeps the fighters' midpoint in the
/// middle), and the announcer's calls in the middle, ducking the music while they speak. Its
/// clips come from the asset cache, so each sound is decoded once a run; a sound that cannot be
/// had is one log line (naming its file) and silence.
class BattleSounds {
 public:
  /// Takes the clips, with the footstep of the stage whose template or name is `stage`
  /// ("stage_dojo" or "Dojo": "step_dojo"; none for an empty name).
  void Load(const std::string& stage);
  /// Plays `cues` once: a state frame already played is not played again.
  void Play(const std::vector<fighting::CueEvent>& cues, const fighting::BattleState& state);

  /// Volume of each cue's sound, in SoundCue order.
  static const std::array<float, fighting::kCueSounds.size()> kVolumes;
  /// The music's gain while a call speaks.
  static constexpr float kDuckGain = 0.35f;
  /// How far to the side a fighter at the screen's edge is heard (1: only that side).
  static constexpr float kPanWidth = 0.8f;

  /// The pan of stage point `x` (sub-units) with the fighters at `left` and `right`.
  static float PanOf(int32_t x, int32_t left, int32_t right);

 private:
  std::array<std::shared_ptr<const AudioClip>, fighting::kCueSounds.size()> clips_;
  uint32_t playedFrame_ = UINT32_MAX;
};

}  // namespace rb
