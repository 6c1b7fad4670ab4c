#include "game/career/GameAds.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/Log.h"

#include "ads/AdsHost.h"

#include "game/ads/AdsManager.h"

namespace rb {
namespace {

AdsManager* Manager(const char* what) {
  if (AdsManager::instance) return AdsManager::instance.get();
  const std::string line = fmt::format("no AdsManager is live; {} skipped.", what);
  // A run started on a chosen scene may have skipped the splash that carries the manager.
  if (AdsManager::startedOnChosenScene) {
    Log::Info("career", "{}", line);
  } else {
    Log::Error("career", "{}", line);
  }
  return nullptr;
}

}  // namespace

void ShowInterstitial() {
  if (AdsManager* ads = Manager("the interstitial")) ads->ShowInterstitialAd();
}

bool FullScreenAdShowing() {
  AdsHost* host = AdsHost::Current();
  return host && host->sdk().PresentedAd().has_value();
}

void CloseBanner() {
  if (AdsManager* ads = Manager("closing the banner")) ads->CloseBannerAd();
}

}  // namespace rb
