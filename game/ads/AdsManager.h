#pragma once
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

#include "engine/assets/FieldCodec.h"

#include "ads/AdError.h"
#include "ads/AdValue.h"
#include "ads/AppOpenAd.h"
#include "ads/AppState.h"
#include "ads/AppStateNotifier.h"
#include "ads/BannerAd.h"
#include "ads/BannerPosition.h"
#include "ads/InterstitialAd.h"
#include "ads/TestAdUnits.h"

namespace rb {

class TypeRegistry;

/// Scene files name banner positions by the SDK's names, in the enum's order.
template <>
struct EnumNames<BannerPosition> {
  static constexpr std::array<std::string_view, 7> names = {
      "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
};

/// Owns the banner, interstitial and app-open ads and the no-ads flag; kept for the whole run.
/// Starts the SDK, loads each format once it is ready, reloads full-screen ads after they were
/// shown, shows the app-open ad on every return to the foreground and raises canStartGame when
/// the app-open flow of the launch has ended. Every SDK event is handled on the main thread.
class AdsManager : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  /// Publishes the first manager and keeps it across scene loads; a later one removes itself.
  void Awake() override;
  /// Initialises the SDK; loads every format once it is ready.
  void Start() override;
  /// Stops listening to application-state changes.
  void OnDestroy() override;

  /// Sets the no-ads flag, saves it and removes the banner.
  void REDDOG();
  /// True when the no-ads flag is set.
  bool GetRedDog() const;
  /// Replaces any banner by a new one and loads it (not with the no-ads flag).
  void RequestBanner();
  /// Destroys the banner, if any.
  void CloseBannerAd();
  /// Releases the loaded interstitial and loads a new one (not with the no-ads flag).
  void LoadInterstitialAd();
  /// Shows the loaded interstitial, or logs that none is ready.
  void ShowInterstitialAd();
  /// Releases the loaded interstitial, if any.
  void DestroyInterAd();
  /// Releases the loaded app-open ad and loads a new one; with the no-ads flag the game may start.
  void LoadAppOnenAd();
  /// Shows the loaded app-open ad unless it has expired, or logs that none is ready.
  void ShowAppOpenAd();
  /// Releases the loaded app-open ad, if any.
  void DestroyAppOpenAd();
  /// Listener of the SDK's application-state notifier: a return to the foreground shows the
  /// app-open ad one second later.
  void OnAppStateChanged(AppState state);
  /// Writes the loaded interstitial's response information to the log.
  void LogResponseInfo();

  /// The current banner, or empty.
  std::unique_ptr<BannerAd> _bannerView;
  /// The loaded interstitial, or empty.
  std::shared_ptr<InterstitialAd> _interstitialAd;
  /// Production ad units (scene settings); the SDK's test units until set.
  std::string BannerAdId{TestAdUnits::kBanner};
  std::string InterstitialAdId{TestAdUnits::kInterstitial};
  /// Registered as "_AppOpenAdId".
  std::string AppOpenAdId{TestAdUnits::kAppOpen};
  /// Where the banner is anchored.
  BannerPosition BannerAdPosition = BannerPosition::Top;
  /// Request a banner as soon as the SDK is ready.
  bool bShowBannerAtStart = false;
  /// The one live manager; empty when none is.
  static Ref<AdsManager> instance;
  /// Load from the test ad units instead of the production ones.
  bool showTestAds = false;
  /// The SDK's test ad units.
  std::string testBannerAdId{TestAdUnits::kBanner};
  std::string testInterstitialAdId{TestAdUnits::kInterstitial};
  std::string testAppOpenAdId{TestAdUnits::kAppOpen};
  /// The splash may switch to the main scene; never goes back to false.
  bool canStartGame = false;
  /// Game time of the last reload after an interstitial failed to show.
  float lastCalledTime = 0;
  /// Least game time between two such reloads.
  float delayInSeconds = 3;
  /// How long a loaded app-open ad may be shown.
  std::chrono::seconds TIMEOUT = std::chrono::hours(4);
  /// Wall-clock moment at which the loaded app-open ad stops being shown.
  DateTime _expireTime;
  /// The loaded app-open ad, or empty.
  std::shared_ptr<AppOpenAd> _appOpenAd;
  /// The foreground listener has not been registered yet in this run of the program.
  static bool isFirstOpen;
  /// True when the run starts on a scene chosen on the command line, which may skip the splash
  /// that carries the manager: a missing manager is then expected, and said once as information.
  static bool startedOnChosenScene;

 private:
  std::string AdUnit(const std::string& test, const std::string& production) const;
  void OnSdkInitialized();
  void OnInterstitialLoaded(const std::shared_ptr<InterstitialAd>& ad,
                            const std::optional<AdError>& error);
  void OnAppOpenLoaded(const std::shared_ptr<AppOpenAd>& ad, const std::optional<AdError>& error);
  void RegisterInterstitialHandlers(InterstitialAd& ad);
  void RegisterAppOpenHandlers(AppOpenAd& ad);

  AppStateNotifier::ListenerToken appStateListener_ = 0;
};

}  // namespace rb
