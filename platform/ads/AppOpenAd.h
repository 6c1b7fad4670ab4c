#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdError.h"
#include "ads/AdRequest.h"
#include "ads/FullScreenAd.h"

namespace rb {

class AdsSdk;

/// A full-screen ad shown when the application starts or returns to the foreground.
class AppOpenAd : public FullScreenAd {
 public:
  /// Receives the loaded ad, or the error, or (a case hosts must handle) neither.
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

  /// Loads an ad for `adUnitId`; `done` runs on the worker thread after the load latency.
  static void Load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                   LoadCallback done);

  /// Made by Load.
  AppOpenAd(std::shared_ptr<AdNetwork> network, std::string adUnitId, std::string responseInfo);

  /// Shows the ad full screen; the outcome arrives as events.
  void Show();
};

}  // namespace rb
