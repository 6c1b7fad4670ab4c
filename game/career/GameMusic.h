#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace rb {

class FightingConfig;
class FightingFramework;
class TypeRegistry;

/// The music of the screen the fighting framework shows, streamed and looping on the Music bus:
/// "music_menu" in the menus, "music_map" on the career's level map, and on the loading screen,
/// the battle and its pause the track of the stage being fought ("music_" and the stage's name
/// in lower case: "music_harbour"). When the screen changes to one with another track, the
/// playing one fades out over kFadeSeconds and the next fades in over as long; a screen with the
/// same track lets it play on, and so do the settings (opened from the menus or from the pause)
/// and no screen at all (the customization). A track that cannot be opened is one log line and
/// silence. The announcer's calls duck it (BattleSounds).
class GameMusic : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Follows the framework's current screen; starts the next track once the last has faded out.
  void Update() override;
  /// Lets the music fade out with the object.
  void OnDisable() override;

  /// The track screen `framework` shows wants, or "" when what plays should go on.
  static std::string TrackFor(const FightingFramework& framework, const FightingConfig& config);

  /// The track asked for last ("" before the first).
  const std::string& track() const { return track_; }

  static constexpr float kFadeSeconds = 0.4f;
  /// The music's voice volume: the tracks are made at about -18 dBFS RMS, so this keeps them
  /// well under the effects and the calls.
  static constexpr float kVolume = 0.5f;

 private:
  void PlayTrack(const std::string& track);
  std::string track_;
  bool waiting_ = false;  // the track is chosen but the previous one is still fading out
};

}  // namespace rb
