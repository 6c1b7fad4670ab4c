/*
 * Ties the shared full-screen flow to the interstitial format: LoadAs builds the object through
 * this constructor once a response arrives, and Show passes a null reward callback because this
 * format grants nothing.
 */
#include "ads/InterstitialAd.h"

#include <utility>

namespace rb {

void InterstitialAd::Load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                          LoadCallback done) {
  LoadAs<InterstitialAd>(sdk, AdFormat::Interstitial, adUnitId, request, std::move(done));
}

InterstitialAd::InterstitialAd(std::shared_ptr<AdNetwork> network, std::string adUnitId,
                               std::string responseInfo)
    : FullScreenAd(std::move(network), AdFormat::Interstitial, std::move(adUnitId),
                   std::move(responseInfo)) {}

void InterstitialAd::Show() { ShowWith(nullptr); }

}  // namespace rb
