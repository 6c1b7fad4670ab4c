/*
 * Forwards the public SDK calls to one shared AdNetwork, which holds the profile, the clock and
 * the presented ad. The host moves time with Advance, which is when due callbacks run on the
 * worker thread. Ads take their own reference through Network(), so the network can outlive this
 * object.
 */
#include "ads/AdsSdk.h"

#include <utility>

#include "ads/AdNetwork.h"

namespace rb {

AdsSdk::AdsSdk(AdsProfile profile) : network_(std::make_shared<AdNetwork>(std::move(profile))) {}

// Releasing network_ alone may not end the network, because ads share ownership of it, so the
// worker is stopped explicitly.
AdsSdk::~AdsSdk() { network_->Shutdown(); }

void AdsSdk::Initialize(std::function<void()> onComplete) {
  network_->Initialize(std::move(onComplete));
}

void AdsSdk::Advance(double seconds) { network_->Dispatcher().Advance(seconds); }

double AdsSdk::Now() const { return network_->Dispatcher().Now(); }

std::thread::id AdsSdk::WorkerThreadId() const { return network_->Dispatcher().WorkerId(); }

AppStateNotifier& AdsSdk::AppStates() { return network_->AppStates(); }

void AdsSdk::SetFill(AdFormat format, bool fill) { network_->SetFill(format, fill); }

void AdsSdk::SetShowFails(AdFormat format, bool fails) { network_->SetShowFails(format, fails); }

void AdsSdk::SetRewardedWatch(bool watch) { network_->SetRewardedWatch(watch); }

void AdsSdk::SetAutoClose(bool autoClose) { network_->SetAutoClose(autoClose); }

bool AdsSdk::ClosePresentedAd() { return network_->ClosePresentedAd(); }

bool AdsSdk::ClickPresentedAd() { return network_->ClickPresentedAd(); }

std::optional<PresentedAdInfo> AdsSdk::PresentedAd() const { return network_->PresentedAd(); }

std::vector<ShownBanner> AdsSdk::ShownBanners() const { return network_->ShownBanners(); }

AdsProfile AdsSdk::Profile() const { return network_->Profile(); }

}  // namespace rb
