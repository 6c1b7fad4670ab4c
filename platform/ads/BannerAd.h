#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdError.h"
#include "ads/AdRequest.h"
#include "ads/AdSize.h"
#include "ads/BannerPosition.h"

namespace rb {

class AdNetwork;
class AdsSdk;

/// A banner anchored at a screen position. It has no show step: once loaded it is on screen (the
/// SDK lists it in ShownBanners, which the host draws) until destroyed. Handlers run on the SDK's
/// worker thread; registering one replaces the previous one and is safe from any thread (a
/// destroyed banner ignores it).
class BannerAd {
 public:
  /// A banner for `adUnitId`, of `size`, anchored at `position`; nothing is requested yet.
  BannerAd(AdsSdk& sdk, std::string adUnitId, AdSize size, BannerPosition position);
  /// Destroys the banner.
  ~BannerAd();
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  /// Handler of the loaded event.
  void OnLoaded(std::function<void()> handler);
  /// Handler of the failed-to-load event.
  void OnLoadFailed(std::function<void(const AdError&)> handler);
  /// Requests an ad; after the load latency either handler runs, or neither when the network gives
  /// no response at all. Refused (logged) once destroyed.
  void Load(const AdRequest& request);
  /// Removes the banner: not drawn any more and no handler runs after this returns (called from a
  /// handler, none runs after that handler).
  void Destroy();

  /// True once an ad has loaded, until Destroy.
  bool IsLoaded() const;
  /// True after Destroy.
  bool IsDestroyed() const;
  /// The ad unit it loads from.
  const std::string& AdUnitId() const { return adUnitId_; }
  /// Its pixel size.
  AdSize Size() const { return size_; }
  /// Where it is anchored.
  BannerPosition Position() const { return position_; }

 private:
  struct State;

  std::shared_ptr<AdNetwork> network_;
  std::shared_ptr<State> state_;
  const std::string adUnitId_;
  const AdSize size_;
  const BannerPosition position_;
  const std::uint64_t id_;  // its identity among the network's shown banners
};

}  // namespace rb
