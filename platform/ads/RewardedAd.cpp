/*
 * Ties the shared full-screen flow to the rewarded format: LoadAs builds the object through this
 * constructor once a response arrives, and Show moves the caller's reward callback on to the base
 * class.
 */
#include "ads/RewardedAd.h"

#include <utility>

namespace rb {

void RewardedAd::Load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback done) {
  LoadAs<RewardedAd>(sdk, AdFormat::Rewarded, adUnitId, request, std::move(done));
}

RewardedAd::RewardedAd(std::shared_ptr<AdNetwork> network, std::string adUnitId,
                       std::string responseInfo)
    : FullScreenAd(std::move(network), AdFormat::Rewarded, std::move(adUnitId),
                   std::move(responseInfo)) {}

void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
  ShowWith(std::move(onReward));
}

}  // namespace rb
