/*
 * Keeps the music in step with the screen the fighting framework shows. Every Update asks TrackFor
 * which track is wanted, and a new answer starts a fade-out and marks the track as waiting. A
 * later Update, finding the mixer silent, passes it to PlayTrack, which opens the file and fades
 * it in. The fields track_ and waiting_ hold that state between frames.
 */
#include "game/career/GameMusic.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggStream.h"

#include "fighting/BattleInterface.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

namespace rb {
namespace {

// With no stage selected, or one without a name, the menu track stands in.
std::string StageTrack(const FightingConfig& config) {
  const StageEntry* stage = config.SelectedStage();
  if (!stage || stage->name.empty()) return "music_menu";
  std::string name = stage->name;
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "music_" + name;
}

}  // namespace

void GameMusic::Register(TypeRegistry& r) { r.Register<GameMusic>("GameMusic"); }

// The empty result means "leave things alone", not silence. The stage selection gets the map track
// in Story mode and the menu track in any other.
std::string GameMusic::TrackFor(const FightingFramework& f, const FightingConfig& config) {
  const FightingScreen* screen = f.currentScreen();
  if (!screen || screen == f.optionsScreen.get()) return "";
  if (screen == f.loadingScreen.get() || screen == f.battleInterface.get() ||
      screen == f.pauseScreen.get()) {
    return StageTrack(config);
  }
  if (screen == f.stageSelectionScreen.get() && config.mode == FightingMode::Story) {
    return "music_map";
  }
  return "music_menu";
}

void GameMusic::Update() {
  AudioSystem* audio = AudioSystem::Current();
  const FightingFramework* framework = FightingFramework::Current();
  const FightingConfig* config = FightingConfig::Current();
  if (!audio || !framework || !config) return;
  AudioMixer& mixer = audio->mixer();
  const std::string wanted = TrackFor(*framework, *config);
  if (!wanted.empty() && wanted != track_) {
    Log::Debug("audio", "the screen's track changes from {} to {} at frame {}",
               track_.empty() ? "none" : track_, wanted, mixer.FramesMixed());
    // The track is recorded as the fade begins, so later frames see no change and do not restart
    // the fade. If the screen changes again meanwhile, the newer track replaces the waiting one.
    track_ = wanted;
    waiting_ = true;
    mixer.StopMusic(kFadeSeconds);
  }
  if (waiting_ && !mixer.MusicPlaying()) {
    waiting_ = false;
    PlayTrack(track_);
  }
}

void GameMusic::OnDisable() {
  if (AudioSystem* audio = AudioSystem::Current()) audio->mixer().StopMusic(kFadeSeconds);
  // Forgetting the track makes the next Update ask for it anew, even if the screen is the same.
  track_.clear();
  waiting_ = false;
}

void GameMusic::PlayTrack(const std::string& track) {
  // Relies on Update having checked that an AudioSystem exists. After a failed opening track_
  // keeps its value, so the file is not tried again until the wanted track changes or the object
  // is disabled.
  AudioMixer& mixer = AudioSystem::Current()->mixer();
  std::string error;
  auto stream =
      OggStream::Open(AssetCache::Current().contentDir() / "music" / (track + ".ogg"), true, error);
  if (!stream) {
    static std::set<std::string> reported;  // once a run, not at every screen
    if (reported.insert(track).second) Log::Error("audio", "music: {}", error);
    return;
  }
  Log::Info("audio", "music {} starts at frame {}", track, mixer.FramesMixed());
  mixer.PlayMusic(std::move(stream), kVolume, kFadeSeconds);
}

}  // namespace rb
