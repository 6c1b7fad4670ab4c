/*
 * Runs banner, interstitial and app-open ads from SDK start to release. Start initialises the SDK,
 * and OnSdkInitialized then issues the loads. The interstitial and app-open load callbacks store
 * the ad and attach handlers, whose close events load the next one. The saved no-ads flag is
 * tested again at every request and show, so setting it takes effect without a restart. The
 * app-open path also controls canStartGame, which the splash polls before it lets the main scene
 * appear.
 */
#include "game/ads/AdsManager.h"

#include <fmt/format.h>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WallClock.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "ads/AdRequest.h"
#include "ads/AdSize.h"
#include "ads/AdsHost.h"

#include "game/ads/RewardedAdController.h"

namespace rb {
namespace {

// The no-ads flag of the player data store: 1 means no banner, interstitial or app-open ad.
constexpr const char* kNoAdsKey = "rrr";

// The anchored adaptive banner spans the full screen width. Screen-space UI is laid out at the
// reference resolution of 1280x720, so the banner is sized for the reference width of 1280.
constexpr int kBannerScreenWidth = 1280;

}  // namespace

Ref<AdsManager> AdsManager::instance;
// Cleared by the first app-open ad that loads. Being static, it keeps the reloads that follow from
// adding further foreground listeners.
bool AdsManager::isFirstOpen = true;
// Read by RewardedAdController::LoadAd to choose how loudly a missing manager is logged.
bool AdsManager::startedOnChosenScene = false;

void AdsManager::Register(TypeRegistry& r) {
  // The strings are the outward names and may differ from the members. "ShowAppOpenAd" must stay
  // in step with the string OnAppStateChanged passes to Invoke. canStartGame is given a getter
  // alone, because only the ad flow in this class may raise it.
  r.Register<AdsManager>("AdsManager")
      .Field("BannerAdId", &AdsManager::BannerAdId)
      .Field("InterstitialAdId", &AdsManager::InterstitialAdId)
      .Field("_AppOpenAdId", &AdsManager::AppOpenAdId)
      .Field("BannerAdPosition", &AdsManager::BannerAdPosition)
      .Field("bShowBannerAtStart", &AdsManager::bShowBannerAtStart)
      .Field("showTestAds", &AdsManager::showTestAds)
      .Field("testBannerAdId", &AdsManager::testBannerAdId)
      .Field("testInterstitialAdId", &AdsManager::testInterstitialAdId)
      .Field("testAppOpenAdId", &AdsManager::testAppOpenAdId)
      .Field("delayInSeconds", &AdsManager::delayInSeconds)
      .Property("GetRedDog", &AdsManager::GetRedDog)
      .Property("canStartGame", [](const AdsManager& m) { return m.canStartGame; })
      .Action("REDDOG", &AdsManager::REDDOG)
      .Action("RequestBanner", &AdsManager::RequestBanner)
      .Action("CloseBannerAd", &AdsManager::CloseBannerAd)
      .Action("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
      .Action("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
      .Action("DestroyInterAd", &AdsManager::DestroyInterAd)
      .Action("LoadAppOnenAd", &AdsManager::LoadAppOnenAd)
      .Action("ShowAppOpenAd", &AdsManager::ShowAppOpenAd)
      .Action("DestroyAppOpenAd", &AdsManager::DestroyAppOpenAd)
      .Action("LogResponseInfo", &AdsManager::LogResponseInfo);
}

void AdsManager::Awake() {
  if (instance) {
    // Removal happens at the end of the frame; the engine runs no Start of a doomed component.
    Destroy(*this);
    // Returning here keeps the duplicate from replacing instance and from making its own object
    // persistent.
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  AdsHost* host = AdsHost::Current();
  if (!host) {
    // Without an SDK no app-open ad can come, so the splash must not wait for one.
    Log::Error("ads", "AdsManager: no ads SDK is running; no ads will be shown.");
    canStartGame = true;
    return;
  }
  // Nothing is requested here: the loads wait for OnSdkInitialized, and canStartGame stays false
  // until the app-open flow settles it.
  host->sdk().Initialize(host->OnMainThread(Ref<AdsManager>(this), &AdsManager::OnSdkInitialized));
}

void AdsManager::OnDestroy() {
  AdsHost* host = AdsHost::Current();
  // Token 0 means that this object added no listener, so a duplicate removed in Awake leaves the
  // first manager's listener alone. The host is tested because it may be gone by the time the
  // component is destroyed.
  if (appStateListener_ != 0 && host) host->sdk().AppStates().RemoveListener(appStateListener_);
  appStateListener_ = 0;
}

void AdsManager::OnSdkInitialized() {
  // bShowBannerAtStart holds back only the banner; the other formats are requested regardless. The
  // rewarded controller is optional, and its load does not depend on the no-ads flag.
  if (bShowBannerAtStart) RequestBanner();
  LoadInterstitialAd();
  if (RewardedAdController::_instance) RewardedAdController::_instance->LoadAd();
  LoadAppOnenAd();
}

std::string AdsManager::AdUnit(const std::string& test, const std::string& production) const {
  // Evaluated at each request, so a change of showTestAds affects the next load and not an ad
  // already held.
  return showTestAds ? test : production;
}

void AdsManager::REDDOG() {
  // The flag is stored before the banner goes, so a RequestBanner that follows is refused. A
  // loaded interstitial or app-open ad is not released here; the show methods refuse it by testing
  // the flag.
  PlayerPrefs::SetInt(kNoAdsKey, 1);
  PlayerPrefs::Save();
  CloseBannerAd();
}

// A missing key reads as 0, so ads are on until REDDOG has run. Only the exact value 1 turns them
// off.
bool AdsManager::GetRedDog() const { return PlayerPrefs::GetInt(kNoAdsKey, 0) == 1; }

void AdsManager::RequestBanner() {
  if (GetRedDog()) return;
  AdsHost* host = AdsHost::Current();
  if (!host) {
    Log::Error("ads", "AdsManager: no ads SDK is running; no banner.");
    return;
  }
  // The old view is destroyed explicitly before its pointer is replaced, so two banners are not
  // held at once.
  if (_bannerView) _bannerView->Destroy();
  _bannerView =
      std::make_unique<BannerAd>(host->sdk(), AdUnit(testBannerAdId, BannerAdId),
                                 AdSize::AnchoredAdaptive(kBannerScreenWidth), BannerAdPosition);
  Ref<AdsManager> self(this);
  // Both handlers are attached before Load, so neither outcome can arrive unheard.
  _bannerView->OnLoaded(
      host->OnMainThread(self, [](AdsManager&) { Log::Info("ads", "Banner Shown"); }));
  _bannerView->OnLoadFailed(host->OnMainThread(self, [](AdsManager&, const AdError& error) {
    Log::Error("ads", "Banner view failed to load an ad with error : {}", error.ToString());
  }));
  _bannerView->Load(AdRequest{});
}

// Does not test the no-ads flag, because REDDOG calls it just after setting that flag.
void AdsManager::CloseBannerAd() {
  if (!_bannerView) return;
  Log::Info("ads", "Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdsManager::LoadInterstitialAd() {
  if (GetRedDog()) return;
  AdsHost* host = AdsHost::Current();
  if (!host) {
    Log::Error("ads", "AdsManager: no ads SDK is running; no interstitial.");
    return;
  }
  // The held ad is released before the request. Until the callback stores a new one,
  // ShowInterstitialAd reports that none is ready.
  if (_interstitialAd) DestroyInterAd();
  Log::Info("ads", "Loading interstitial ad.");
  InterstitialAd::Load(
      host->sdk(), AdUnit(testInterstitialAdId, InterstitialAdId), AdRequest{},
      host->OnMainThread(Ref<AdsManager>(this), &AdsManager::OnInterstitialLoaded));
}

void AdsManager::OnInterstitialLoaded(const std::shared_ptr<InterstitialAd>& ad,
                                      const std::optional<AdError>& error) {
  // There are three outcomes: an error, neither ad nor error, or an ad. The first two only log and
  // return, so _interstitialAd is left as it was and no new load is scheduled from here.
  if (error) {
    Log::Error("ads", "Interstitial ad failed to load an ad with error : {}", error->ToString());
    return;
  }
  if (!ad) {
    Log::Error("ads",
               "Unexpected error: Interstitial load event fired with null ad and null error.");
    return;
  }
  Log::Info("ads", "Interstitial ad loaded with response : {}", ad->ResponseInfo());
  _interstitialAd = ad;
  // Handlers belong to one ad object, so each newly loaded ad needs its own set, attached before
  // ShowInterstitialAd can reach it.
  RegisterInterstitialHandlers(*ad);
}

void AdsManager::ShowInterstitialAd() {
  if (GetRedDog()) return;
  // Holding an ad is not enough; the ad itself must also agree that it can be shown.
  if (!_interstitialAd || !_interstitialAd->CanShow()) {
    Log::Error("ads", "Interstitial ad is not ready yet.");
    return;
  }
  Log::Info("ads", "Showing interstitial ad.");
  _interstitialAd->Show();
}

void AdsManager::DestroyInterAd() {
  if (!_interstitialAd) return;
  Log::Info("ads", "Destroying interstitial ad.");
  _interstitialAd->Destroy();
  _interstitialAd.reset();
}

void AdsManager::RegisterInterstitialHandlers(InterstitialAd& ad) {
  // Runs from the load callback and needs a current AdsHost, through which the handlers are passed
  // to the main thread.
  AdsHost& host = *AdsHost::Current();
  Ref<AdsManager> self(this);
  ad.OnPaid(host.OnMainThread(self, [](AdsManager&, const AdValue& value) {
    Log::Info("ads", "Interstitial ad paid {0} {1}.", value.value, value.currencyCode);
  }));
  ad.OnImpressionRecorded(host.OnMainThread(
      self, [](AdsManager&) { Log::Info("ads", "Interstitial ad recorded an impression."); }));
  ad.OnClicked(host.OnMainThread(
      self, [](AdsManager&) { Log::Info("ads", "Interstitial ad was clicked."); }));
  ad.OnFullScreenOpened(host.OnMainThread(
      self, [](AdsManager&) { Log::Info("ads", "Interstitial ad full screen content opened."); }));
  ad.OnFullScreenClosed(host.OnMainThread(self, [](AdsManager& manager) {
    Log::Info("ads", "Interstitial ad full screen content closed.");
    // Keeps the next interstitial in stock. LoadInterstitialAd first releases the ad just closed,
    // and loads nothing if the no-ads flag has been set meanwhile.
    manager.LoadInterstitialAd();
  }));
  ad.OnFullScreenFailedToOpen(
      host.OnMainThread(self, [](AdsManager& manager, const AdError& error) {
        Log::Error("ads", "Interstitial ad failed to open full screen content with error : {}",
                   error.ToString());
        // A show that keeps failing reloads at most once per delayInSeconds of game time.
        if (Time::time() - manager.lastCalledTime > manager.delayInSeconds) {
          manager.LoadInterstitialAd();
          // Moves only when a reload happens, so skipped failures do not lengthen the wait. With a
          // delay of 3 and a last reload at 10, a failure at 12 is skipped (2 is not above 3),
          // while one at 13.5 reloads and stores 13.5.
          manager.lastCalledTime = Time::time();
        }
      }));
}

void AdsManager::LoadAppOnenAd() {
  // Comes before the flag test, unlike in LoadInterstitialAd, so a call with the no-ads flag set
  // still releases the held ad.
  if (_appOpenAd) DestroyAppOpenAd();
  if (GetRedDog()) {
    // No callback will follow on this path, so the splash must be let through here.
    canStartGame = true;
    return;
  }
  AdsHost* host = AdsHost::Current();
  if (!host) {
    Log::Error("ads", "AdsManager: no ads SDK is running; no app open ad.");
    canStartGame = true;
    return;
  }
  Log::Info("ads", "Loading app open ad.");
  AppOpenAd::Load(host->sdk(), AdUnit(testAppOpenAdId, AppOpenAdId), AdRequest{},
                  host->OnMainThread(Ref<AdsManager>(this), &AdsManager::OnAppOpenLoaded));
}

void AdsManager::OnAppOpenLoaded(const std::shared_ptr<AppOpenAd>& ad,
                                 const std::optional<AdError>& error) {
  if (error) {
    // Without an ad there will be no close event to raise the flag, so a failed load has to do it.
    canStartGame = true;
    Log::Error("ads", "App open ad failed to load an ad with error : {}", error->ToString());
    return;
  }
  if (!ad) {
    canStartGame = true;
    Log::Error("ads",
               "Unexpected error: App open ad load event fired with  null ad and null error.");
    return;
  }
  Log::Info("ads", "App open ad loaded with response : ");
  // The ad, its expiry and its handlers are all set before the listener is added below, because
  // the listener's first report leads to a show that needs them. canStartGame is not raised here;
  // the close or a failed opening does that.
  _appOpenAd = ad;
  // The default TIMEOUT of four hours gives 14400 seconds: an ad loaded at 09:00 expires at 13:00.
  _expireTime =
      EngineContext::Current().clock->Now().AddSeconds(static_cast<double>(TIMEOUT.count()));
  RegisterAppOpenHandlers(*ad);
  if (isFirstOpen) {
    isFirstOpen = false;
    // The notifier tells a new listener the current state, so the launch's foreground report
    // arrives right after this registration and shows the ad just loaded.
    AdsHost& host = *AdsHost::Current();
    // The token is kept so that OnDestroy can remove this listener.
    appStateListener_ = host.sdk().AppStates().AddListener(
        host.OnMainThread(Ref<AdsManager>(this), &AdsManager::OnAppStateChanged));
  }
}

void AdsManager::ShowAppOpenAd() {
  if (GetRedDog()) return;
  // The comparison is strict, so an ad that expires at 13:00 is already refused at 13:00 exactly.
  if (_appOpenAd && _appOpenAd->CanShow() && EngineContext::Current().clock->Now() < _expireTime) {
    Log::Info("ads", "Showing app open ad.");
    _appOpenAd->Show();
    return;
  }
  Log::Error("ads", "App open ad is not ready yet.");
}

void AdsManager::DestroyAppOpenAd() {
  if (!_appOpenAd) return;
  Log::Info("ads", "Destroying app open ad.");
  _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AdsManager::RegisterAppOpenHandlers(AppOpenAd& ad) {
  AdsHost& host = *AdsHost::Current();
  Ref<AdsManager> self(this);
  ad.OnPaid(host.OnMainThread(self, [](AdsManager&, const AdValue& value) {
    Log::Info("ads", "App open ad paid {0} {1}.", value.value, value.currencyCode);
  }));
  ad.OnImpressionRecorded(host.OnMainThread(
      self, [](AdsManager&) { Log::Info("ads", "App open ad recorded an impression."); }));
  ad.OnClicked(
      host.OnMainThread(self, [](AdsManager&) { Log::Info("ads", "App open ad was clicked."); }));
  ad.OnFullScreenOpened(host.OnMainThread(
      self, [](AdsManager&) { Log::Info("ads", "App open ad full screen content opened."); }));
  ad.OnFullScreenClosed(host.OnMainThread(self, [](AdsManager& manager) {
    Log::Info("ads", "App open ad full screen content closed.");
    // The player has finished with the ad, so the splash may go on. The reload then prepares an ad
    // for the next return to the foreground.
    manager.canStartGame = true;
    manager.LoadAppOnenAd();
  }));
  // A failed show is not reloaded: no further app-open ad is shown in this run.
  ad.OnFullScreenFailedToOpen(
      host.OnMainThread(self, [](AdsManager& manager, const AdError& error) {
        Log::Error("ads", "App open ad failed to open full screen content with error : {}",
                   error.ToString());
        // A failed opening brings no ad to close, so the flag is raised here to keep the splash
        // from waiting.
        manager.canStartGame = true;
      }));
}

void AdsManager::OnAppStateChanged(AppState state) {
  Log::Info("ads", "App State changed to : {}", AppStateName(state));
  // Other states are only logged. The ad is looked up when the delayed call runs, so ShowAppOpenAd
  // judges flag, readiness and expiry at that moment.
  if (state == AppState::Foreground) Invoke("ShowAppOpenAd", 1.0f);
}

void AdsManager::LogResponseInfo() {
  if (_interstitialAd) Log::Info("ads", "{}", _interstitialAd->ResponseInfo());
}

}  // namespace rb
