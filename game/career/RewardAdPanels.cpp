/*
 * Connects rewarded ads to what they pay. A button action calls Offer with a payout method, Offer
 * hangs it on the controller's reward event and shows the ad, and the event later runs the payout
 * on this object. The payouts are also actions of their own, and Rewards followed by
 * CheckAndGiveReward picks one by number. They act through other live objects (wallet, victory
 * screen, wheel, arrow), and several then show a small panel through a timed sequence.
 */
#include "game/career/RewardAdPanels.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/career/ArrowTrigger.h"
#include "game/career/DefaultCongratulationsScreen.h"
#include "game/career/SpinManager.h"
#include "game/core/CurrencyManager.h"

namespace rb {

Ref<RewardAdPanels> RewardAdPanels::_instance;

void RewardAdPanels::Register(TypeRegistry& r) {
  r.Register<RewardAdPanels>("RewardAdPanels")
      .Field("Reward", &RewardAdPanels::Reward)
      .Field("Skipped", &RewardAdPanels::Skipped)
      .Field("Failed", &RewardAdPanels::Failed)
      .Field("Wheel", &RewardAdPanels::Wheel)
      .Field("RewardNum", &RewardAdPanels::RewardNum)
      .Action("_ADThousandCoins", &RewardAdPanels::_ADThousandCoins)
      .Action("_ADUnlockDouble", &RewardAdPanels::_ADUnlockDouble)
      .Action("_ADUnlockFreSpin", &RewardAdPanels::_ADUnlockFreSpin)
      .Action("_ADArrowReward", &RewardAdPanels::_ADArrowReward)
      .Action("Rewards", &RewardAdPanels::Rewards)
      .Action("CheckAndGiveReward", &RewardAdPanels::CheckAndGiveReward)
      .Action("FreeCoinsAdd", &RewardAdPanels::FreeCoinsAdd)
      .Action("DoubleRewards", &RewardAdPanels::DoubleRewards)
      .Action("FreeSpin", &RewardAdPanels::FreeSpin)
      .Action("ArrowReward", &RewardAdPanels::ArrowReward)
      .Action("TrippleReward", &RewardAdPanels::TrippleReward)
      .Action("FreeWeapon", &RewardAdPanels::FreeWeapon)
      .Action("revived", &RewardAdPanels::revived)
      .Action("SkippedAd", &RewardAdPanels::SkippedAd)
      .Action("NoAdAvailable", &RewardAdPanels::NoAdAvailable)
      .Action("isrewardgiven", &RewardAdPanels::isrewardgiven);
}

void RewardAdPanels::Start() {
  // The last panel to start is the one others reach through _instance.
  _instance = this;
  RAC = RewardedAdController::_instance;
}

void RewardAdPanels::Offer(Payout payout, const char* what) {
  // Looked up again here because the controller may not have been live yet when Start ran.
  if (!RAC) RAC = RewardedAdController::_instance;
  if (!RAC) {
    Log::Error("career", "RewardAdPanels: no rewarded-ad controller is live; {} is not offered.",
               what);
    return;
  }
  // The payout belongs to this offer's ad: once it has run, a listener left attached (an ad
  // shown later by other means) pays nothing more.
  auto due = std::make_shared<bool>(true);
  // The listener is held by the controller and can outlast this panel, so it captures a Ref it can
  // test instead of a bare this.
  Ref<RewardAdPanels> self(this);
  // Offers replace each other: if coins are offered and then a free spin before any reward comes,
  // the reward runs FreeSpin alone.
  RAC->OnReward.RemoveAllListeners();
  RAC->OnReward.AddListener([self, payout, due] {
    // The exchange reads the flag and clears it in one step, before the payout runs. The flag sits
    // behind a shared pointer, so copies of the listener share it too.
    if (!self || !std::exchange(*due, false)) return;
    (self.get()->*payout)();
  });
  // Comes last, so the listener is already in place however soon the reward is raised.
  RAC->ShowAd();
}

void RewardAdPanels::_ADThousandCoins() { Offer(&RewardAdPanels::FreeCoinsAdd, "free coins"); }
void RewardAdPanels::_ADUnlockDouble() {
  Offer(&RewardAdPanels::DoubleRewards, "the double reward");
}
void RewardAdPanels::_ADUnlockFreSpin() { Offer(&RewardAdPanels::FreeSpin, "a free spin"); }
void RewardAdPanels::_ADArrowReward() { Offer(&RewardAdPanels::ArrowReward, "the arrow bonus"); }

void RewardAdPanels::Rewards(int number) { RewardNum = number; }

// Pays without showing an ad. RewardNum starts at 0, so coins are paid if Rewards was not called
// before; numbers outside 0 to 2 pay nothing.
void RewardAdPanels::CheckAndGiveReward() {
  switch (RewardNum) {
    case 0:
      FreeCoinsAdd();
      break;
    case 1:
      DoubleRewards();
      break;
    case 2:
      FreeSpin();
      break;
    default:
      break;
  }
}

void RewardAdPanels::FreeCoinsAdd() {
  // Checked before anything is shown, so the player is not told of coins that were not paid.
  if (!CurrencyManager::instance) {
    Log::Error("career", "RewardAdPanels: no wallet is live; {} free coins were not paid.",
               kFreeCoins);
    return;
  }
  CurrencyManager::instance->AddCoins(kFreeCoins);
  // Coins earned by watching an ad must survive a crash.
  PlayerPrefs::Save();
  StartCoroutine(ShowFor(Reward, 2));
}

void RewardAdPanels::DoubleRewards() {
  DefaultCongratulationsScreen* screen = DefaultCongratulationsScreen::instance.get();
  if (!screen) {
    Log::Error("career", "RewardAdPanels: no victory screen is live; no double reward.");
    return;
  }
  screen->Reward2x();
  StartCoroutine(ShowFor(Reward, 1));
}

void RewardAdPanels::FreeSpin() {
  // One turn for one ad: the wheel turns now, or, when it cannot (already turning, not on
  // screen), the free spin waits on its button.
  SpinWheel* wheel = Wheel.get();
  // Spin returns nothing, so a wheel that is turning or hidden has to be recognised beforehand for
  // the turn to be kept.
  const bool turns = wheel && !wheel->spinning && wheel->gameObject().activeInHierarchy();
  if (turns) {
    // Kind 0 is the turn that takes no coins.
    wheel->Spin(0);
  } else {
    // SpinManager::HasFreeSpin reads this flag, and its FixedUpdate then brings the free-spin
    // button back. It is a flag and not a count: set twice before use, it still stands for one
    // turn.
    PlayerPrefs::SetInt(SpinManager::kHasFreeSpinKey, 1);
    PlayerPrefs::Save();
  }
  StartCoroutine(ShowFor(Reward, 1));
}

void RewardAdPanels::ArrowReward() {
  if (!ArrowTrigger::Instance) {
    Log::Error("career", "RewardAdPanels: no bonus arrow is live; no arrow bonus.");
    return;
  }
  ArrowTrigger::Instance->ShowRewardedVideo();
}

void RewardAdPanels::TrippleReward() { StartCoroutine(HideAfter(1)); }

void RewardAdPanels::FreeWeapon() {}

void RewardAdPanels::revived() { StartCoroutine(Wait(1)); }

void RewardAdPanels::SkippedAd() { StartCoroutine(ShowFor(Skipped, 2)); }

void RewardAdPanels::NoAdAvailable() { StartCoroutine(ShowFor(Failed, 2)); }

void RewardAdPanels::isrewardgiven() { StartCoroutine(HideNowAndAfter(2)); }

// The panel is taken by value because the sequence outlives the call that started it. It is tested
// again after the wait, as it may have gone in the meantime.
Sequence RewardAdPanels::ShowFor(Ref<GameObject> panel, double duration) {
  if (panel) panel->SetActive(true);
  co_await seconds(duration);
  if (panel) panel->SetActive(false);
}

Sequence RewardAdPanels::HideAfter(double duration) {
  co_await seconds(duration);
  if (Reward) Reward->SetActive(false);
}

Sequence RewardAdPanels::HideNowAndAfter(double duration) {
  // The second hide below also takes down a panel that another payout showed during the wait.
  if (Reward) Reward->SetActive(false);
  co_await seconds(duration);
  if (Reward) Reward->SetActive(false);
}

Sequence RewardAdPanels::Wait(double duration) { co_await seconds(duration); }

}  // namespace rb
