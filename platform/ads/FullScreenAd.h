#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "ads/AdError.h"
#include "ads/AdFormat.h"
#include "ads/AdNetwork.h"
#include "ads/AdRequest.h"
#include "ads/AdValue.h"
#include "ads/AdsSdk.h"
#include "ads/Reward.h"

namespace rb {

/// What interstitial, app-open and rewarded ads have in common: the six life-cycle events, the
/// show rules and the release. Every event handler runs on the SDK's worker thread. Registering a
/// handler replaces the previous one of that event and is safe from any thread; a destroyed ad
/// ignores registrations.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  /// The ad's format.
  AdFormat Format() const { return format_; }
  /// The ad unit it was loaded for.
  const std::string& AdUnitId() const { return adUnitId_; }
  /// Text describing the response that delivered this ad.
  const std::string& ResponseInfo() const { return responseInfo_; }
  /// True until the ad has been shown once or destroyed.
  bool CanShow() const;
  /// Releases the ad: takes it off the screen if shown, and no handler of it runs after this
  /// returns (called from a handler, none runs after that handler). Further shows are refused.
  void Destroy();

  /// Handler of the paid event.
  void OnPaid(std::function<void(const AdValue&)> handler);
  /// Handler of the impression-recorded event.
  void OnImpressionRecorded(std::function<void()> handler);
  /// Handler of the clicked event.
  void OnClicked(std::function<void()> handler);
  /// Handler of the full-screen-content-opened event.
  void OnFullScreenOpened(std::function<void()> handler);
  /// Handler of the full-screen-content-closed event.
  void OnFullScreenClosed(std::function<void()> handler);
  /// Handler of the failed-to-open-full-screen-content event.
  void OnFullScreenFailedToOpen(std::function<void(const AdError&)> handler);

 protected:
  /// An ad of `format` delivered by `network`.
  FullScreenAd(std::shared_ptr<AdNetwork> network, AdFormat format, std::string adUnitId,
               std::string responseInfo);

  /// Shows the ad; `onReward` receives the reward of a rewarded ad watched to the end.
  void ShowWith(std::function<void(const Reward&)> onReward);

  /// Loads an ad of type `Ad` (constructible from network, ad unit and response information) and
  /// hands it, or the error, or neither, to `done` on the worker thread.
  template <class Ad>
  static void LoadAs(AdsSdk& sdk, AdFormat format, const std::string& adUnitId,
                     const AdRequest& request,
                     std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);

 private:
  friend class AdNetwork;

  struct Handlers {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
  };

  template <class Fn>
  void Register(Fn Handlers::*slot, Fn handler);
  template <class Fn, class... Args>
  void Emit(Fn Handlers::*slot, const Args&... args);
  void EmitOpened();
  void EmitImpression();
  void EmitClicked();
  void EmitPaid(const AdValue& value);
  void EmitClosed();
  void EmitFailedToOpen(const AdError& error);
  void EmitReward(const std::function<void(const Reward&)>& onReward, const Reward& reward);

  const std::shared_ptr<AdNetwork> network_;
  const AdFormat format_;
  const std::string adUnitId_;
  const std::string responseInfo_;
  mutable std::mutex mutex_;
  Handlers handlers_;
  bool used_ = false;
  bool destroyed_ = false;
};

template <class Ad>
void FullScreenAd::LoadAs(AdsSdk& sdk, AdFormat format, const std::string& adUnitId,
                          const AdRequest& request,
                          std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
  if (!done) {
    Log::Error(std::string("Ads: ") + std::string(AdFormatName(format)) +
               " load without a callback; ignored.");
    return;
  }
  std::weak_ptr<AdNetwork> weakNetwork = sdk.Network();
  sdk.Network()->Load(format, adUnitId, request,
                      [weakNetwork, adUnitId, done = std::move(done)](
                          std::optional<std::string> responseInfo, std::optional<AdError> error) {
                        std::shared_ptr<Ad> ad;
                        if (responseInfo) {
                          if (std::shared_ptr<AdNetwork> network = weakNetwork.lock()) {
                            ad = std::make_shared<Ad>(std::move(network), adUnitId,
                                                      std::move(*responseInfo));
                          }
                        }
                        done(std::move(ad), std::move(error));
                      });
}

}  // namespace rb
