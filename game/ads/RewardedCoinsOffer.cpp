#include "game/ads/RewardedCoinsOffer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/ads/AdsDialog.h"
#include "game/ads/RewardedAdController.h"
#include "game/core/CurrencyManager.h"

namespace rb {

void RewardedCoinsOffer::Register(TypeRegistry& r) {
  r.Register<RewardedCoinsOffer>("RewardedCoinsOffer")
      .Field("coins", &RewardedCoinsOffer::coins)
      .Action("ShowRewardedAd", &RewardedCoinsOffer::ShowRewardedAd);
}

void RewardedCoinsOffer::ShowRewardedAd() {
  // A dialog on screen (the last ad's result, a question) is answered before a new ad starts.
  if (AdsDialog::AnyOpen()) return;
  RewardedAdController* controller = RewardedAdController::_instance.get();
  if (!controller) {
    Log::Error("ads", "RewardedCoinsOffer: no rewarded-ad controller is live; no ad offered.");
    return;
  }
  const int amount = coins;
  controller->OnReward.RemoveAllListeners();
  controller->OnReward.AddListener([amount] {
    if (!CurrencyManager::instance) {
      Log::Error("ads",
                 "RewardedCoinsOffer: no wallet is live; the reward of {} coins was not paid.",
                 amount);
      return;
    }
    CurrencyManager::instance->AddCoins(amount);
    // Coins earned by watching an ad must survive a crash.
    PlayerPrefs::Save();
  });
  controller->ShowAd();
}

}  // namespace rb
