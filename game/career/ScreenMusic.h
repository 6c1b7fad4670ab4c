#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace rb {

class FightingScreen;

/// The music and sounds a game screen starts when shown: `music` after `delay`, the sound
/// effects still playing stopped first when `stopPreviousSounds` is set, then `onLoadSound` after
/// the same delay. Either clip may be null.
void PlayScreenMusic(FightingScreen& screen, const std::shared_ptr<AudioClip>& music,
                     const std::shared_ptr<AudioClip>& onLoadSound, bool stopPreviousSounds,
                     float delay);

}  // namespace rb
