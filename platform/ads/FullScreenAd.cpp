/*
 * Holds the event handlers and the one-time show state common to full-screen ads. The On...
 * methods store handlers through Register, ShowWith hands the ad to the network, and the Emit...
 * methods run the stored handlers. One mutex guards the handlers and both flags, and handlers are
 * called outside it. Once Destroy has set its flag, new registrations, shows and emits do nothing
 * beyond logging a refused show.
 */
#include "ads/FullScreenAd.h"

namespace rb {

FullScreenAd::FullScreenAd(std::shared_ptr<AdNetwork> network, AdFormat format,
                           std::string adUnitId, std::string responseInfo)
    : network_(std::move(network)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      responseInfo_(std::move(responseInfo)) {}

// The member pointer selects which Handlers field to replace, so one locked path serves all the
// event types.
template <class Fn>
void FullScreenAd::Register(Fn Handlers::*slot, Fn handler) {
  std::lock_guard lock(mutex_);
  // A destroyed ad keeps no handler, so nothing it captured stays alive through the ad.
  if (!destroyed_) handlers_.*slot = std::move(handler);
}

template <class Fn, class... Args>
void FullScreenAd::Emit(Fn Handlers::*slot, const Args&... args) {
  // Calling a copy after unlocking lets the handler destroy the ad or register another handler
  // without deadlocking or destroying the function being run.
  Fn handler;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    handler = handlers_.*slot;
  }
  if (handler) handler(args...);
}

bool FullScreenAd::CanShow() const {
  std::lock_guard lock(mutex_);
  return !destroyed_ && !used_;
}

void FullScreenAd::Destroy() {
  // Declared outside the lock's scope, so the handlers' captures are released only when the
  // function ends, after the wait below.
  Handlers released;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    destroyed_ = true;
    std::swap(released, handlers_);
  }
  network_->Withdraw(*this);
  // An Emit that passed its destroyed check before the flag was set may still be calling its
  // handler copy. The mutex is already free, so that handler can use the ad meanwhile.
  network_->Dispatcher().AwaitRunningTask();
}

void FullScreenAd::OnPaid(std::function<void(const AdValue&)> handler) {
  Register(&Handlers::paid, std::move(handler));
}

void FullScreenAd::OnImpressionRecorded(std::function<void()> handler) {
  Register(&Handlers::impression, std::move(handler));
}

void FullScreenAd::OnClicked(std::function<void()> handler) {
  Register(&Handlers::clicked, std::move(handler));
}

void FullScreenAd::OnFullScreenOpened(std::function<void()> handler) {
  Register(&Handlers::opened, std::move(handler));
}

void FullScreenAd::OnFullScreenClosed(std::function<void()> handler) {
  Register(&Handlers::closed, std::move(handler));
}

void FullScreenAd::OnFullScreenFailedToOpen(std::function<void(const AdError&)> handler) {
  Register(&Handlers::failedToOpen, std::move(handler));
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
  bool alreadyUsed = false;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) {
      Log::Error(std::string("Ads: cannot show the ") + std::string(AdFormatName(format_)) +
                 " ad: it was destroyed.");
      return;
    }
    alreadyUsed = used_;
    // Reading and setting the flag under one lock means that of two simultaneous shows only one
    // reaches Present.
    used_ = true;
  }
  if (alreadyUsed) {
    // A repeated show is reported through the failed-to-open event, not to the caller.
    // shared_from_this requires the ad to be owned by a shared_ptr, here and for Present.
    network_->FailToOpen(shared_from_this(),
                         AdError(AdError::Code::AlreadyUsed, "This ad has already been shown."));
    return;
  }
  network_->Present(shared_from_this(), std::move(onReward));
}

void FullScreenAd::EmitOpened() { Emit(&Handlers::opened); }
void FullScreenAd::EmitImpression() { Emit(&Handlers::impression); }
void FullScreenAd::EmitClicked() { Emit(&Handlers::clicked); }
void FullScreenAd::EmitPaid(const AdValue& value) { Emit(&Handlers::paid, value); }
void FullScreenAd::EmitClosed() { Emit(&Handlers::closed); }
void FullScreenAd::EmitFailedToOpen(const AdError& error) { Emit(&Handlers::failedToOpen, error); }

// The reward callback belongs to one show rather than to Handlers, so it bypasses Emit and repeats
// the destroyed check. An empty callback is skipped.
void FullScreenAd::EmitReward(const std::function<void(const Reward&)>& onReward,
                              const Reward& reward) {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
  }
  if (onReward) onReward(reward);
}

}  // namespace rb
