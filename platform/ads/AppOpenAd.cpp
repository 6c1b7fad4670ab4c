/*
 * Ties the shared full-screen ad behaviour to the app-open format, for both loading and showing.
 */
#include "ads/AppOpenAd.h"

#include <utility>

namespace rb {

void AppOpenAd::Load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback done) {
  LoadAs<AppOpenAd>(sdk, AdFormat::AppOpen, adUnitId, request, std::move(done));
}

AppOpenAd::AppOpenAd(std::shared_ptr<AdNetwork> network, std::string adUnitId,
                     std::string responseInfo)
    : FullScreenAd(std::move(network), AdFormat::AppOpen, std::move(adUnitId),
                   std::move(responseInfo)) {}

// The empty callback means no reward is handed out; ShowWith still enforces single use.
void AppOpenAd::Show() { ShowWith(nullptr); }

}  // namespace rb
