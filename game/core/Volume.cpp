/*
 * Converts between slider percentages, stored decibels and linear mixer gain. The percentage
 * lookup searches the forward conversion instead of inverting its formula, so both directions
 * agree on rounding and clamping.
 */
#include "game/core/Volume.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioMixer.h"

namespace rb::volume {

float GainOfDecibels(int decibels) {
  if (decibels <= kSilentDb) return 0;
  // For example, -20 dB gives a gain of 0.1.
  return std::pow(10.0f, static_cast<float>(std::min(decibels, 0)) / 20.0f);
}

int DecibelsOfPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  // Handled apart because the logarithm of zero is minus infinity, which cannot be rounded to an
  // int.
  if (percent == 0) return kSilentDb;
  const double decibels = 60.0 * std::log10(percent / 100.0);
  return std::max(kSilentDb, static_cast<int>(std::lround(decibels)));
}

int PercentOfDecibels(int decibels) {
  int best = 0;
  for (int percent = 0; percent <= 100; percent += kPercentStep) {
    // Ties go to the louder step, so 0 dB and above read as 100 %.
    if (std::abs(DecibelsOfPercent(percent) - decibels) <=
        std::abs(DecibelsOfPercent(best) - decibels)) {
      best = percent;
    }
  }
  return best;
}

void Apply(AudioMixer& mixer, int masterDb, int musicDb, int sfxDb) {
  mixer.SetMasterVolume(GainOfDecibels(masterDb));
  mixer.SetBusVolume(AudioBus::Music, GainOfDecibels(musicDb));
  mixer.SetBusVolume(AudioBus::Effects, GainOfDecibels(sfxDb));
}

}  // namespace rb::volume
