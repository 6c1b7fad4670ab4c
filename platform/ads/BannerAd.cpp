/*
 * Connects a banner object to the network's asynchronous loads. Load passes the network a callback
 * that reaches the banner only through a weak reference to its State; when an ad fills, that
 * callback puts the banner on screen and then runs the loaded handler. State's mutex orders loads,
 * handler changes and Destroy, which hides the banner and waits for a callback already running.
 */
#include "ads/BannerAd.h"

#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

#include "ads/AdNetwork.h"
#include "ads/AdsSdk.h"

namespace rb {

// Shared with pending load results, so that a result arriving after the banner object is gone
// finds it destroyed instead of touching freed memory.
struct BannerAd::State {
  std::mutex mutex;
  bool loaded = false;
  bool destroyed = false;
  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onLoadFailed;
};

// The id comes from network_, which must therefore stay declared before id_.
BannerAd::BannerAd(AdsSdk& sdk, std::string adUnitId, AdSize size, BannerPosition position)
    : network_(sdk.Network()),
      state_(std::make_shared<State>()),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      id_(network_->NewBannerId()) {}

BannerAd::~BannerAd() { Destroy(); }

void BannerAd::OnLoaded(std::function<void()> handler) {
  std::lock_guard lock(state_->mutex);
  if (!state_->destroyed) state_->onLoaded = std::move(handler);
}

void BannerAd::OnLoadFailed(std::function<void(const AdError&)> handler) {
  std::lock_guard lock(state_->mutex);
  if (!state_->destroyed) state_->onLoadFailed = std::move(handler);
}

void BannerAd::Load(const AdRequest& request) {
  if (IsDestroyed()) {
    Log::Error("Ads: cannot load banner '" + adUnitId_ + "': it was destroyed.");
    return;
  }
  // Weak references keep a pending load from prolonging the life of the banner's state or the
  // network.
  std::weak_ptr<State> weakState = state_;
  std::weak_ptr<AdNetwork> weakNetwork = network_;
  const ShownBanner shown{position_, size_};
  network_->Load(AdFormat::Banner, adUnitId_, request,
                 [weakState, weakNetwork, shown, id = id_](std::optional<std::string> responseInfo,
                                                           std::optional<AdError> error) {
                   std::shared_ptr<State> state = weakState.lock();
                   if (!state) return;
                   std::function<void()> onLoaded;
                   std::function<void(const AdError&)> onLoadFailed;
                   {
                     // The lock is held across ShowBanner so that Destroy cannot hide the banner
                     // between the destroyed check and the show, which would leave a destroyed
                     // banner on screen.
                     std::lock_guard lock(state->mutex);
                     if (state->destroyed) return;
                     if (responseInfo) {
                       state->loaded = true;
                       if (auto network = weakNetwork.lock()) network->ShowBanner(id, shown);
                       onLoaded = state->onLoaded;
                     } else if (error) {
                       // With neither a response nor an error, both local handlers stay empty and
                       // nothing is called.
                       onLoadFailed = state->onLoadFailed;
                     }
                   }
                   // Copies are called after unlocking, so a handler can call Destroy or replace
                   // itself without deadlocking on the mutex.
                   if (onLoaded) onLoaded();
                   if (onLoadFailed && error) onLoadFailed(*error);
                 });
}

void BannerAd::Destroy() {
  // The old handlers are swapped into these locals so that whatever they captured is released at
  // the end of the function, outside the lock.
  std::function<void()> releasedLoaded;
  std::function<void(const AdError&)> releasedFailed;
  {
    std::lock_guard lock(state_->mutex);
    // The destructor calls this again after an explicit Destroy; the second call ends here.
    if (state_->destroyed) return;
    state_->destroyed = true;
    state_->loaded = false;
    network_->HideBanner(id_);
    releasedLoaded.swap(state_->onLoaded);
    releasedFailed.swap(state_->onLoadFailed);
  }
  // A load callback may have passed its destroyed check and be about to call a handler copy.
  // Waiting while holding the mutex could deadlock with it.
  network_->Dispatcher().AwaitRunningTask();
}

bool BannerAd::IsLoaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded;
}

bool BannerAd::IsDestroyed() const {
  std::lock_guard lock(state_->mutex);
  return state_->destroyed;
}

}  // namespace rb
