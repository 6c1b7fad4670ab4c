/*
 * Looks a clip up by name in the current asset cache and passes it to the current audio system's
 * mixer; without an audio system it returns before the lookup, so a bad name is not reported then.
 */
#include "game/core/MenuSound.h"

#include <set>

#include "engine/core/Log.h"

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace rb {

void MenuSound::Play(const std::string& name) {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  std::string error;
  auto clip = AssetCache::Current().Get<AudioClip>(name, error);
  if (!clip) {
    static std::set<std::string> reported;  // once a run, not at every press
    if (reported.insert(name).second) Log::Error("audio", "menu sound: {}", error);
    return;
  }
  Log::Debug("audio", "menu sound {} at frame {}", name, audio->mixer().FramesMixed());
  audio->mixer().Play(std::move(clip), 1, false, AudioBus::Effects);
}

}  // namespace rb
