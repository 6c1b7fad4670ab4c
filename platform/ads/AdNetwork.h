#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdDispatcher.h"
#include "ads/AdError.h"
#include "ads/AdFormat.h"
#include "ads/AdRequest.h"
#include "ads/AdsProfile.h"
#include "ads/AppStateNotifier.h"
#include "ads/PresentedAdInfo.h"
#include "ads/Reward.h"
#include "ads/ShownBanner.h"

namespace rb {

class FullScreenAd;

/// The simulated ad network behind one AdsSdk: clock and worker, profile and run-time overrides,
/// load outcomes, and the one full-screen ad that can be on screen. Ads share ownership of it so
/// that an ad kept after the SDK is gone stays safe to call (it just does nothing).
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  /// Result of a load: response information of a filled ad, an error, or neither.
  using LoadDone =
      std::function<void(std::optional<std::string> responseInfo, std::optional<AdError> error)>;

  /// A network that follows `profile`.
  explicit AdNetwork(AdsProfile profile);
  /// Shuts down.
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// The worker and clock.
  AdDispatcher& Dispatcher() { return dispatcher_; }
  /// The application-state notifier.
  AppStateNotifier& AppStates() { return appStates_; }
  /// Joins the worker, drops pending events and lets go of the presented ad.
  void Shutdown();

  /// Calls `onComplete` on the worker after the initialisation latency.
  void Initialize(std::function<void()> onComplete);
  /// Simulates a load of `format` for `adUnitId`; `done` runs on the worker after the latency.
  void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadDone done);

  /// Puts `ad` on screen, or schedules its failed-to-open event. `onReward` is called when a
  /// rewarded ad's countdown ends while it is still shown.
  void Present(const std::shared_ptr<FullScreenAd>& ad,
               std::function<void(const Reward&)> onReward);
  /// Schedules `ad`'s failed-to-open event with `error`.
  void FailToOpen(const std::shared_ptr<FullScreenAd>& ad, AdError error);
  /// Takes a destroyed ad off the screen, silently.
  void Withdraw(const FullScreenAd& ad);
  /// The player closes the presented ad; false (logged) when none is shown.
  bool ClosePresentedAd();
  /// The player clicks the presented ad; false (logged) when none is shown.
  bool ClickPresentedAd();
  /// The presented ad, if any.
  std::optional<PresentedAdInfo> PresentedAd() const;

  /// A new banner identity for ShowBanner and HideBanner.
  std::uint64_t NewBannerId();
  /// Puts banner `id` on screen (a loaded banner); ignored after Shutdown.
  void ShowBanner(std::uint64_t id, ShownBanner banner);
  /// Takes banner `id` off the screen; nothing happens when it is not shown.
  void HideBanner(std::uint64_t id);
  /// The banners on screen, oldest first.
  std::vector<ShownBanner> ShownBanners() const;

  /// Makes loads of `format` fill (true) or fail with no-fill (false).
  void SetFill(AdFormat format, bool fill);
  /// Makes shows of `format` fail to open (true) or succeed (false).
  void SetShowFails(AdFormat format, bool fails);
  /// Whether the simulated player watches rewarded ads to the end.
  void SetRewardedWatch(bool watch);
  /// Whether a shown ad closes by itself (true, the default) or waits for ClosePresentedAd.
  void SetAutoClose(bool autoClose);
  /// A copy of the profile in force, overrides included.
  AdsProfile Profile() const;

 private:
  struct Presentation {
    std::shared_ptr<FullScreenAd> ad;
    std::uint64_t id = 0;
    std::function<void(const Reward&)> onReward;
    bool paidOnImpression = false;
    std::optional<double> endsAt;
  };

  void Opened(const std::weak_ptr<FullScreenAd>& weakAd, std::uint64_t id, bool paidNow);
  void Midpoint(std::uint64_t id);
  void Completed(std::uint64_t id);
  std::optional<AdError> CheckAdUnit(AdFormat format, const std::string& adUnitId) const;
  std::string ResponseText(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                           double latency);

  AdDispatcher dispatcher_;
  mutable std::mutex mutex_;
  AdsProfile profile_;
  bool autoClose_ = true;
  bool shutDown_ = false;
  std::uint64_t nextResponse_ = 1;
  std::uint64_t nextPresentation_ = 1;
  std::optional<Presentation> presented_;
  std::uint64_t nextBanner_ = 1;
  std::map<std::uint64_t, ShownBanner> shownBanners_;
  AppStateNotifier appStates_;
};

}  // namespace rb
