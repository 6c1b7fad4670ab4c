/*
 * Starts a screen's music and load sound; stopping old effects comes before PlaySound so that it
 * cannot cut off the new one.
 */
#include "game/career/ScreenMusic.h"

#include "fighting/FightingScreen.h"

namespace rb {

void PlayScreenMusic(FightingScreen& screen, const std::shared_ptr<AudioClip>& music,
                     const std::shared_ptr<AudioClip>& onLoadSound, bool stopPreviousSounds,
                     float delay) {
  if (music) screen.PlayMusic(music, delay);
  if (stopPreviousSounds) screen.StopSounds();
  if (onLoadSound) screen.PlaySound(onLoadSound, delay);
}

}  // namespace rb
