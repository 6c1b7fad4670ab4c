#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ads/AdFormat.h"
#include "ads/AdsProfile.h"
#include "ads/AppStateNotifier.h"
#include "ads/PresentedAdInfo.h"
#include "ads/ShownBanner.h"

namespace rb {

class AdNetwork;

/// One instance of the simulated advertising SDK (one per engine run; tests make their own). It
/// owns one worker thread on which every callback and event is invoked, after a simulated latency
/// measured on its own clock, which only the host moves (Advance). Hosts marshal callbacks to their
/// main thread themselves. Destroying the SDK joins the worker and drops pending events; it must
/// not be destroyed from inside one of its callbacks.
class AdsSdk {
 public:
  /// An SDK following `profile` (the "fill" profile by default).
  explicit AdsSdk(AdsProfile profile = AdsProfile{});
  /// Shuts the worker down; ads still held afterwards are inert.
  ~AdsSdk();
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  /// Starts the SDK; `onComplete` runs on the worker once initialisation is done.
  void Initialize(std::function<void()> onComplete);
  /// Moves the simulated clock forward and blocks until every callback due by then has run. Call
  /// it once per frame with the frame's unscaled time; never from an ads callback.
  void Advance(double seconds);
  /// Simulated seconds since the SDK was made (inside a callback: the time of that callback).
  double Now() const;
  /// Id of the worker thread that runs every callback.
  std::thread::id WorkerThreadId() const;
  /// The application-state notifier.
  AppStateNotifier& AppStates();

  /// Later loads of `format` fill (true) or fail with no-fill (false).
  void SetFill(AdFormat format, bool fill);
  /// Later shows of `format` fail to open (true) or open (false).
  void SetShowFails(AdFormat format, bool fails);
  /// The simulated player watches rewarded ads to the end (true) or leaves at half the countdown.
  void SetRewardedWatch(bool watch);
  /// A shown ad closes by itself when its countdown ends (true: headless default), or stays until
  /// ClosePresentedAd (false: window mode, where the player closes it).
  void SetAutoClose(bool autoClose);
  /// The player closes the full-screen ad on screen; a rewarded ad whose countdown has not ended
  /// forfeits its reward. False, with an error logged, when no ad is on screen.
  bool ClosePresentedAd();
  /// The player clicks the full-screen ad on screen. False, with an error logged, when none is.
  bool ClickPresentedAd();
  /// The full-screen ad on screen and the seconds left on its countdown, or nullopt.
  std::optional<PresentedAdInfo> PresentedAd() const;
  /// The loaded banners on screen, oldest first.
  std::vector<ShownBanner> ShownBanners() const;
  /// The profile in force, run-time overrides included.
  AdsProfile Profile() const;

 private:
  friend class FullScreenAd;
  friend class BannerAd;

  const std::shared_ptr<AdNetwork>& Network() const { return network_; }

  std::shared_ptr<AdNetwork> network_;
};

}  // namespace rb
