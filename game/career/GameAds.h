#pragma once

namespace rb {

/// The ads calls the game makes at screen changes, through the live AdsManager. Neither waits
/// for the ad; without a manager each says so in the log and the flow goes on.
void ShowInterstitial();
void CloseBanner();
/// True while a full-screen ad (interstitial, app-open or rewarded) is on screen.
bool FullScreenAdShowing();

}  // namespace rb
