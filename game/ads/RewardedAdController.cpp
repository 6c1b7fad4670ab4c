/*
 * Takes a rewarded ad through load, show, reward and close, then loads the next. The SDK's reward
 * callback only records the reward in earned_; the close handler pays it through OnReward and
 * schedules the skip check. ShowAd clears the state of the previous show first, so results do not
 * carry over. AdsManager, when live, decides between test and production ad units and also calls
 * LoadAd once the SDK is ready.
 */
#include "game/ads/RewardedAdController.h"

#include <fmt/format.h>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "ads/AdRequest.h"
#include "ads/AdValue.h"
#include "ads/AdsHost.h"

#include "game/ads/AdsManager.h"

namespace rb {

Ref<RewardedAdController> RewardedAdController::_instance;

void RewardedAdController::Register(TypeRegistry& r) {
  r.Register<RewardedAdController>("RewardedAdController")
      .Field("_RewardedAdId", &RewardedAdController::RewardedAdId)
      .Field("testRewardedId", &RewardedAdController::testRewardedId)
      .Field("OnReward", &RewardedAdController::OnReward)
      .Field("OnAdFailed", &RewardedAdController::OnAdFailed)
      .Field("AdSkippedPanel", &RewardedAdController::AdSkippedPanel)
      .Field("AdNotAvailablePanel", &RewardedAdController::AdNotAvailablePanel)
      .Field("shouldWaitBeforeLoading", &RewardedAdController::shouldWaitBeforeLoading)
      .Action("LoadAd", &RewardedAdController::LoadAd)
      .Action("ShowAd", &RewardedAdController::ShowAd)
      .Action("DestroyAd", &RewardedAdController::DestroyAd)
      .Action("CHECKSKIPPED", &RewardedAdController::CHECKSKIPPED)
      .Action("LogResponseInfo", &RewardedAdController::LogResponseInfo);
}

void RewardedAdController::Awake() {
  // A later controller leaves a live holder in place, so callers that go through _instance keep
  // reaching the first one.
  if (!_instance) _instance = this;
}

void RewardedAdController::Start() {
  if (!shouldWaitBeforeLoading) LoadAd();
}

void RewardedAdController::LoadAd() {
  // The held ad is released even if the host test below then ends the call without a request.
  if (_rewardedAd) DestroyAd();
  AdsHost* host = AdsHost::Current();
  if (!host) {
    Log::Error("ads", "RewardedAdController: no ads SDK is running; no rewarded ad.");
    return;
  }
  // The ads manager decides whether test ads are served.
  if (!AdsManager::instance) {
    const char* text =
        "RewardedAdController: no AdsManager is live; loading from the production ad unit.";
    static bool toldOnChosenScene = false;
    // In a normal run each load without a manager logs an error. On a chosen scene, exchange
    // returns false the first time, giving one information line, and true afterwards, giving
    // silence. The static is shared by all controllers.
    if (!AdsManager::startedOnChosenScene) {
      Log::Error("ads", "{}", text);
    } else if (!std::exchange(toldOnChosenScene, true)) {
      Log::Info("ads", "{}", text);
    }
  }
  // With no manager this is false, so the production unit is used.
  const bool test = AdsManager::instance && AdsManager::instance->showTestAds;
  Log::Info("ads", "Loading rewarded ad.");
  RewardedAd::Load(
      host->sdk(), test ? testRewardedId : RewardedAdId, AdRequest{},
      host->OnMainThread(Ref<RewardedAdController>(this), &RewardedAdController::OnAdLoaded));
}

void RewardedAdController::OnAdLoaded(const std::shared_ptr<RewardedAd>& ad,
                                      const std::optional<AdError>& error) {
  // Neither failure branch retries or shows a panel; the next ShowAd that finds no ad ready calls
  // LoadAd again.
  if (error) {
    Log::Error("ads", "Rewarded ad failed to load an ad with error : {}", error->ToString());
    return;
  }
  if (!ad) {
    Log::Error("ads", "Unexpected error: Rewarded load event fired with null ad and null error.");
    return;
  }
  Log::Info("ads", "Rewarded ad loaded with response : {}", ad->ResponseInfo());
  _rewardedAd = ad;
  RegisterEventHandlers(*ad);
}

void RewardedAdController::ShowAd() {
  // userEarned and earned_ are separate because earned_ is emptied at payout, while userEarned
  // must last until the skip check one second later.
  userEarned = false;
  earned_.reset();
  // Drops a pending CHECKSKIPPED, which would otherwise read the userEarned just cleared and show
  // the skipped panel for the wrong ad.
  CancelInvoke();
  AdsHost* host = AdsHost::Current();
  if (host && _rewardedAd && _rewardedAd->CanShow()) {
    Log::Info("ads", "Showing rewarded ad.");
    _rewardedAd->Show(
        host->OnMainThread(Ref<RewardedAdController>(this), &RewardedAdController::OnRewardEarned));
    return;
  }
  if (AdNotAvailablePanel) AdNotAvailablePanel->SetActive(true);
  // Requests a replacement for a later attempt; the ad is not shown by itself when it arrives.
  LoadAd();
  Log::Error("ads", "Rewarded ad is not ready yet.");
}

void RewardedAdController::OnRewardEarned(const Reward& reward) {
  // The SDK reports the reward while the ad is still on screen; the close pays it.
  userEarned = true;
  // Copied into the member because the close handler needs it after this callback has returned.
  earned_ = reward;
}

void RewardedAdController::PayReward(const Reward& reward) {
  // The SDK's amount and type are only logged; the listeners decide what is paid.
  OnReward.Invoke();
  Log::Info("ads", "Rewarded ad granted a reward: {0} {1}", reward.amount, reward.type);
}

void RewardedAdController::DestroyAd() {
  if (!_rewardedAd) return;
  Log::Info("ads", "Destroying rewarded ad.");
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

void RewardedAdController::CHECKSKIPPED() {
  // A missing panel is allowed; the check then has no effect.
  if (!userEarned && AdSkippedPanel) AdSkippedPanel->SetActive(true);
}

void RewardedAdController::LogResponseInfo() {
  if (_rewardedAd) Log::Info("ads", "{}", _rewardedAd->ResponseInfo());
}

void RewardedAdController::RegisterEventHandlers(RewardedAd& ad) {
  // Needs a current AdsHost. Called for each loaded ad, since handlers are tied to one ad object.
  AdsHost& host = *AdsHost::Current();
  Ref<RewardedAdController> self(this);
  ad.OnPaid(host.OnMainThread(self, [](RewardedAdController& controller, const AdValue& value) {
    controller.userEarned = true;
    Log::Info("ads", "Rewarded ad paid {0} {1}.", value.value, value.currencyCode);
  }));
  ad.OnImpressionRecorded(host.OnMainThread(self, [](RewardedAdController&) {
    Log::Info("ads", "Rewarded ad recorded an impression.");
  }));
  ad.OnClicked(host.OnMainThread(
      self, [](RewardedAdController&) { Log::Info("ads", "Rewarded ad was clicked."); }));
  ad.OnFullScreenOpened(host.OnMainThread(self, [](RewardedAdController&) {
    Log::Info("ads", "Rewarded ad full screen content opened.");
  }));
  ad.OnFullScreenClosed(host.OnMainThread(self, [](RewardedAdController& controller) {
    Log::Info("ads", "Rewarded ad full screen content closed.");
    if (controller.earned_) {
      // Copied and cleared before paying, so the reward is paid once, and a listener that calls
      // ShowAd cannot wipe the value in use.
      const Reward reward = *controller.earned_;
      controller.earned_.reset();
      controller.PayReward(reward);
    }
    // The string must match the action name in Register. If the reward came, userEarned is true
    // and the check shows nothing; otherwise AdSkippedPanel appears after one second.
    controller.Invoke("CHECKSKIPPED", 1.0f);
    controller.LoadAd();
  }));
  ad.OnFullScreenFailedToOpen(
      host.OnMainThread(self, [](RewardedAdController& controller, const AdError& error) {
        Log::Error("ads", "Rewarded ad failed to open full screen content with error : {}",
                   error.ToString());
        // The replacement is requested before OnAdFailed is raised, so listeners run with the
        // failed ad already released.
        controller.LoadAd();
        controller.OnAdFailed.Invoke();
      }));
}

}  // namespace rb
