/*
 * Simulates an ad server: it answers loads from a profile, keeps at most one full-screen ad
 * presented and tracks the shown banners. Load results and ad events are posted to the dispatcher,
 * so they arrive on its worker while the clock advances. A presentation runs from Present to
 * Opened, which schedules Midpoint and Completed; these two compare presentation ids, so a task
 * left from a closed ad cannot touch its successor. One mutex guards the shared state and is
 * released before ad events are emitted, because a handler may call back into this class.
 */
#include "ads/AdNetwork.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

#include "ads/FullScreenAd.h"
#include "ads/TestAdUnits.h"

namespace rb {

// The app-state member gets a callback instead of a number, so it reads the current event latency
// under the lock at each call.
AdNetwork::AdNetwork(AdsProfile profile)
    : profile_(std::move(profile)), appStates_(dispatcher_, [this] {
        std::lock_guard lock(mutex_);
        return profile_.eventLatency;
      }) {}

AdNetwork::~AdNetwork() { Shutdown(); }

void AdNetwork::Shutdown() {
  // Joins the worker before the state is cleared, and without holding mutex_: a task still running
  // may need that lock to finish.
  dispatcher_.Shutdown();
  // Declared outside the locked block so that the ad and its reward callback are destroyed after
  // the lock is released.
  std::optional<Presentation> released;
  {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    released.swap(presented_);
    shownBanners_.clear();
  }
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
  double latency = 0.0;
  {
    std::lock_guard lock(mutex_);
    latency = profile_.initLatency;
  }
  dispatcher_.Post(latency, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                     LoadDone done) {
  AdFormatProfile settings;
  std::string responseInfo;
  {
    std::lock_guard lock(mutex_);
    settings = profile_.Format(format);
    // Needs the lock because it advances the response counter; a load that later fails uses up a
    // number too.
    responseInfo = ResponseText(format, adUnitId, request, settings.loadLatency);
  }
  // The outcome is decided when the request is made, so a later override does not change it.
  std::optional<AdError> invalid = CheckAdUnit(format, adUnitId);
  dispatcher_.Post(settings.loadLatency, [format, adUnitId, settings, invalid = std::move(invalid),
                                          responseInfo = std::move(responseInfo),
                                          done = std::move(done)]() mutable {
    // A bad ad unit takes precedence over the fill setting but still waits for the load latency:
    // at 0.5 s, the error arrives 0.5 s after the request.
    if (invalid) {
      done(std::nullopt, std::move(invalid));
      return;
    }
    switch (settings.fill) {
      case AdFormatProfile::Fill::Ad:
        done(std::move(responseInfo), std::nullopt);
        return;
      case AdFormatProfile::Fill::NoFill:
        done(std::nullopt, AdError(AdError::Code::NoFill,
                                   "No " + std::string(AdFormatName(format)) +
                                       " ad is available for ad unit '" + adUnitId + "'."));
        return;
      case AdFormatProfile::Fill::Nothing:
        // The callback still runs, with both arguments empty.
        done(std::nullopt, std::nullopt);
        return;
    }
  });
}

void AdNetwork::Present(const std::shared_ptr<FullScreenAd>& ad,
                        std::function<void(const Reward&)> onReward) {
  std::unique_lock lock(mutex_);
  if (shutDown_) return;
  if (presented_) {
    // The name is copied while the lock is held, since another thread may replace the presentation
    // once it is released. FailToOpen takes the lock itself.
    const std::string shown(AdFormatName(presented_->ad->Format()));
    lock.unlock();
    FailToOpen(ad, AdError(AdError::Code::AlreadyShowing,
                           "Another full-screen ad (" + shown + ") is already showing."));
    return;
  }
  if (profile_.Format(ad->Format()).showFails) {
    lock.unlock();
    FailToOpen(ad, AdError(AdError::Code::ShowFailed, "The ad could not be presented."));
    return;
  }
  const std::uint64_t id = nextPresentation_++;
  // Where the paid event goes is fixed for the whole presentation, so it comes exactly once.
  const bool paidNow = profile_.paidOnImpression;
  // The slot is taken now, before the ad opens, so a second Present during the event latency is
  // refused. It holds a strong reference, while the posted task holds a weak one; endsAt stays
  // empty until Opened.
  presented_ = Presentation{ad, id, std::move(onReward), paidNow, std::nullopt};
  const double latency = profile_.eventLatency;
  lock.unlock();
  std::weak_ptr<FullScreenAd> weakAd = ad;
  dispatcher_.Post(latency, [this, weakAd, id, paidNow] { Opened(weakAd, id, paidNow); });
}

void AdNetwork::FailToOpen(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
  double latency = 0.0;
  {
    std::lock_guard lock(mutex_);
    latency = profile_.eventLatency;
  }
  // A weak reference does not prolong the ad's life: if the host drops it before the latency has
  // passed, no event is sent.
  std::weak_ptr<FullScreenAd> weakAd = ad;
  dispatcher_.Post(latency, [weakAd, error = std::move(error)] {
    if (std::shared_ptr<FullScreenAd> target = weakAd.lock()) target->EmitFailedToOpen(error);
  });
}

void AdNetwork::Withdraw(const FullScreenAd& ad) {
  std::optional<Presentation> released;
  {
    std::lock_guard lock(mutex_);
    // Compares addresses, so withdrawing an ad that is not the presented one changes nothing.
    if (presented_ && presented_->ad.get() == &ad) released.swap(presented_);
  }
}

bool AdNetwork::ClosePresentedAd() {
  std::optional<Presentation> closing;
  double latency = 0.0;
  {
    std::lock_guard lock(mutex_);
    // The slot is free at once, although the closed event comes later; a new Present can succeed
    // in between.
    closing.swap(presented_);
    latency = profile_.eventLatency;
  }
  if (!closing) {
    Log::Error("Ads: no full-screen ad is showing; nothing to close.");
    return false;
  }
  // A rewarded ad closed before its countdown ended forfeits the reward: the countdown task no
  // longer finds this presentation.
  std::weak_ptr<FullScreenAd> weakAd = closing->ad;
  dispatcher_.Post(latency, [weakAd] {
    if (std::shared_ptr<FullScreenAd> ad = weakAd.lock()) ad->EmitClosed();
  });
  return true;
}

bool AdNetwork::ClickPresentedAd() {
  std::weak_ptr<FullScreenAd> weakAd;
  double latency = 0.0;
  {
    std::lock_guard lock(mutex_);
    if (presented_) weakAd = presented_->ad;
    latency = profile_.eventLatency;
  }
  // Covers both an empty slot and an ad released since the lock was dropped. A click leaves the
  // presentation in place.
  if (weakAd.expired()) {
    Log::Error("Ads: no full-screen ad is showing; nothing to click.");
    return false;
  }
  dispatcher_.Post(latency, [weakAd] {
    if (std::shared_ptr<FullScreenAd> ad = weakAd.lock()) ad->EmitClicked();
  });
  return true;
}

std::optional<PresentedAdInfo> AdNetwork::PresentedAd() const {
  std::lock_guard lock(mutex_);
  if (!presented_) return std::nullopt;
  PresentedAdInfo info;
  info.format = presented_->ad->Format();
  // Until the ad opens, the full countdown is reported. Afterwards, with endsAt 7 and the clock at
  // 4, the result is 3; at 9 it is clamped to 0, which happens when a finished ad stays on screen.
  info.secondsLeft = profile_.countdown;
  if (presented_->endsAt) {
    const double left = *presented_->endsAt - dispatcher_.Now();
    info.secondsLeft = left > 0.0 ? left : 0.0;
  }
  return info;
}

void AdNetwork::SetFill(AdFormat format, bool fill) {
  std::lock_guard lock(mutex_);
  // Affects later loads only, as Load copies the format's settings when the request is made.
  profile_.Format(format).fill = fill ? AdFormatProfile::Fill::Ad : AdFormatProfile::Fill::NoFill;
}

void AdNetwork::SetShowFails(AdFormat format, bool fails) {
  std::lock_guard lock(mutex_);
  profile_.Format(format).showFails = fails;
}

void AdNetwork::SetRewardedWatch(bool watch) {
  std::lock_guard lock(mutex_);
  profile_.rewardedWatch = watch;
}

void AdNetwork::SetAutoClose(bool autoClose) {
  std::lock_guard lock(mutex_);
  // Read at the midpoint and at completion, so a change also applies to an ad already showing.
  autoClose_ = autoClose;
}

std::uint64_t AdNetwork::NewBannerId() {
  std::lock_guard lock(mutex_);
  return nextBanner_++;
}

void AdNetwork::ShowBanner(std::uint64_t id, ShownBanner banner) {
  std::lock_guard lock(mutex_);
  // Showing an id again replaces its entry, and after shutdown the table stays empty.
  if (!shutDown_) shownBanners_.insert_or_assign(id, banner);
}

void AdNetwork::HideBanner(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  shownBanners_.erase(id);
}

std::vector<ShownBanner> AdNetwork::ShownBanners() const {
  std::lock_guard lock(mutex_);
  std::vector<ShownBanner> banners;
  for (const auto& [id, banner] : shownBanners_) banners.push_back(banner);
  return banners;
}

AdsProfile AdNetwork::Profile() const {
  std::lock_guard lock(mutex_);
  return profile_;
}

// The opened and impression events are sent even if the presentation has already ended, provided
// the ad is alive. With an unchanged latency, closing right after Present therefore still gives
// opened before closed.
void AdNetwork::Opened(const std::weak_ptr<FullScreenAd>& weakAd, std::uint64_t id, bool paidNow) {
  std::shared_ptr<FullScreenAd> ad = weakAd.lock();
  if (!ad) return;
  AdValue paid;
  {
    std::lock_guard lock(mutex_);
    // The countdown starts when the ad opens, and only if it is still on screen.
    if (presented_ && presented_->id == id) {
      const double countdown = profile_.countdown;
      // On the worker, Now is the due time of this task, not the end of the advance. Opening at
      // 0.1 with a countdown of 5 gives a midpoint at 2.6 and an end at 5.1, even within one 10 s
      // advance.
      presented_->endsAt = dispatcher_.Now() + countdown;
      dispatcher_.Post(countdown / 2.0, [this, id] { Midpoint(id); });
      dispatcher_.Post(countdown, [this, id] { Completed(id); });
    }
    paid = AdValue{profile_.Format(ad->Format()).paidMicros, "USD"};
  }
  ad->EmitOpened();
  ad->EmitImpression();
  if (paidNow) ad->EmitPaid(paid);
}

void AdNetwork::Midpoint(std::uint64_t id) {
  std::optional<Presentation> leaving;
  {
    std::lock_guard lock(mutex_);
    if (!presented_ || presented_->id != id) return;
    // Only a headless run's simulated player leaves by itself, and only a rewarded ad it does not
    // mean to watch.
    if (!autoClose_ || profile_.rewardedWatch || presented_->ad->Format() != AdFormat::Rewarded) {
      return;
    }
    // Emptying the slot before the closed event lets its handler present another ad, and makes the
    // pending Completed find no match, so no reward is given.
    leaving.swap(presented_);
  }
  leaving->ad->EmitClosed();
}

void AdNetwork::Completed(std::uint64_t id) {
  std::shared_ptr<FullScreenAd> ad;
  std::function<void(const Reward&)> onReward;
  Reward reward;
  AdValue paid;
  bool paidNow = false;
  bool closes = false;
  {
    std::lock_guard lock(mutex_);
    if (!presented_ || presented_->id != id) return;
    // The copies keep the ad and its callback alive past the reset below and let the events go out
    // unlocked, in the order reward, paid, closed.
    ad = presented_->ad;
    onReward = presented_->onReward;
    reward = profile_.reward;
    paid = AdValue{profile_.Format(ad->Format()).paidMicros, "USD"};
    // Uses the choice stored by Present, the opposite of Opened's test, so a profile change midway
    // cannot pay twice.
    paidNow = !presented_->paidOnImpression;
    closes = autoClose_;
    if (closes) presented_.reset();
  }
  if (ad->Format() == AdFormat::Rewarded) ad->EmitReward(onReward, reward);
  if (paidNow) ad->EmitPaid(paid);
  if (closes) ad->EmitClosed();
}

std::optional<AdError> AdNetwork::CheckAdUnit(AdFormat format, const std::string& adUnitId) const {
  if (adUnitId.empty()) {
    return AdError(AdError::Code::InvalidRequest, "The ad unit identifier is empty.");
  }
  const std::optional<AdFormat> testFormat = TestAdUnits::FormatOf(adUnitId);
  // An identifier that is not a known test unit passes for any format; a banner test unit
  // requested as rewarded is rejected.
  if (testFormat && *testFormat != format) {
    return AdError(AdError::Code::InvalidRequest,
                   "Ad unit '" + adUnitId + "' serves " + std::string(AdFormatName(*testFormat)) +
                       " ads, not " + std::string(AdFormatName(format)) + " ads.");
  }
  return std::nullopt;
}

// The caller must hold mutex_ for the counter. A latency of 0.5 prints as "0.50s", keywords a and
// b as "[a,b]", and none as "[]".
std::string AdNetwork::ResponseText(AdFormat format, const std::string& adUnitId,
                                    const AdRequest& request, double latency) {
  char latencyText[32];
  std::snprintf(latencyText, sizeof latencyText, "%.2f", latency);
  std::string keywords;
  for (const std::string& keyword : request.keywords) {
    if (!keywords.empty()) keywords += ",";
    keywords += keyword;
  }
  return "response sim-" + std::to_string(nextResponse_++) + " ad unit " + adUnitId + " (" +
         std::string(AdFormatName(format)) + ") network ringbound-simulator latency " +
         latencyText + "s keywords [" + keywords + "]";
}

}  // namespace rb
