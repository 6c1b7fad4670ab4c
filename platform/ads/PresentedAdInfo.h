#pragma once
#include "ads/AdFormat.h"

namespace rb {

/// The full-screen ad on screen right now.
struct PresentedAdInfo {
  /// Its format.
  AdFormat format = AdFormat::Interstitial;
  /// Seconds of simulated time left on its countdown (0 once it has ended).
  double secondsLeft = 0.0;
};

}  // namespace rb
