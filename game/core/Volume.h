#pragma once

namespace rb {

class AudioMixer;

/// The one place that says what the volume settings mean.
///
/// "MasterVol", "MusicVol" and "SfxVol" are stored as whole decibels of attenuation: 0 (the
/// default) is full volume, kSilentDb and below is silence, and values above 0 count as 0.
/// The mixer takes linear gain, 10^(dB/20).
///
/// The settings screen shows each volume as a percentage in steps of kPercentStep. Loudness
/// follows the cube of the slider's position (gain = (p/100)^3, so dB = 60·log10(p/100),
/// clamped at kSilentDb): half way is -18 dB, which sounds about half as loud, and every step
/// of the slider lands on a different whole decibel, so a stored value reads back as the step
/// that wrote it.
namespace volume {

inline constexpr int kSilentDb = -80;
inline constexpr int kPercentStep = 5;

/// Linear gain of a stored attenuation: 1 at 0 dB (and above), 0 at kSilentDb and below.
float GainOfDecibels(int decibels);
/// The stored attenuation of a slider percentage (clamped to 0..100): 0 dB at 100 %,
/// kSilentDb at 0 %.
int DecibelsOfPercent(int percent);
/// The slider step (a multiple of kPercentStep) whose attenuation is nearest to `decibels`.
int PercentOfDecibels(int decibels);

/// Sets the mixer's master, Music and Effects gains from stored attenuations.
void Apply(AudioMixer& mixer, int masterDb, int musicDb, int sfxDb);

}  // namespace volume
}  // namespace rb
