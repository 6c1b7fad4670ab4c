#include "game/career/RewardBox.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"

#include "game/career/ExperienceManager.h"
#include "game/core/CurrencyManager.h"

namespace rb {

void RewardBox::Register(TypeRegistry& r) {
  r.Register<RewardBox>("RewardBox")
      .Field("mRewardType", &RewardBox::mRewardType)
      .Field("CoinsCard", &RewardBox::CoinsCard)
      .Field("XpCard", &RewardBox::XpCard)
      .Field("cardsFoundText", &RewardBox::cardsFoundText)
      .Field("TotalCashText", &RewardBox::TotalCashText)
      .Field("Cashtogive", &RewardBox::Cashtogive)
      .Field("OkBtn", &RewardBox::OkBtn)
      .Action("OK", &RewardBox::OK)
      .Action("GiveCash", &RewardBox::GiveCash)
      .Action("GiveXP", &RewardBox::GiveXP);
}

int RewardBox::CountStep(int remaining) {
  if (remaining > 5000) return 1000;
  if (remaining > 2000) return 500;
  if (remaining > 1000) return 100;
  if (remaining > 500) return 50;
  if (remaining > 100) return 20;
  if (remaining > 10) return 10;
  return 1;
}

void RewardBox::OnEnable() { StartCoroutine(Open()); }

void RewardBox::OnDisable() {
  if (!pending_) return;
  Log::Info("progress", "RewardBox: closed while counting; {} paid at once", pendingAmount_);
  Pay();
}

void RewardBox::OK() { gameObject().SetActive(false); }

void RewardBox::GiveCash() {
  if (CoinsCard) CoinsCard->SetActive(true);
  StartCoroutine(Count(true));
}

void RewardBox::GiveXP() {
  if (XpCard) XpCard->SetActive(true);
  StartCoroutine(Count(false));
}

Sequence RewardBox::Open() {
  if (OkBtn) OkBtn->SetActive(false);
  if (CoinsCard) CoinsCard->SetActive(false);
  // Both cards go, so a coin reward after an experience one does not show the old card too.
  if (XpCard) XpCard->SetActive(false);
  co_await endOfFrame();
  if (mRewardType == kCoins) {
    GiveCash();
  } else if (mRewardType == kXp) {
    GiveXP();
  }
}

Sequence RewardBox::Count(bool coins) {
  GameObject* countObject = cardsFoundText ? &cardsFoundText->gameObject() : nullptr;
  if (countObject) countObject->SetActive(false);
  // The last reward's number would show again before this count begins.
  if (cardsFoundText) cardsFoundText->SetText("");
  const int total = !coins                      ? PlayerPrefs::GetInt(ExperienceManager::kXpKey, 0)
                    : CurrencyManager::instance ? CurrencyManager::instance->GetCoins()
                                                : 0;
  if (coins && TotalCashText) TotalCashText->SetText(std::to_string(total));
  // A negative amount (a mistaken scene value) pays nothing rather than taking from the player.
  const int amount = std::max(Cashtogive, 0);
  pending_ = true;
  pendingCoins_ = coins;
  pendingTotal_ = total;
  pendingAmount_ = amount;
  co_await seconds(0.1);
  if (countObject) countObject->SetActive(true);
  co_await seconds(0.1);
  for (long long k = 0; k <= amount;) {
    if (cardsFoundText) cardsFoundText->SetText(std::to_string(k));
    k += CountStep(static_cast<int>(amount - k));
    co_await seconds(0.01);
  }
  Pay();
  co_await seconds(0.1);
  if (!OkBtn) co_return;
  OkBtn->SetActive(true);
  // The keys and the pad reach OK at once: the control that opened the chest is under it.
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->Select(OkBtn->GetComponent<Button>());
}

void RewardBox::Pay() {
  pending_ = false;
  const int amount = pendingAmount_;
  if (pendingCoins_) {
    // Through the wallet, so every coin label follows and no later wallet write undoes it. The
    // wallet goes first when the game quits, so a count cut short then stores the coins itself.
    if (CurrencyManager* wallet = CurrencyManager::instance.get()) {
      wallet->AddCoins(amount);
      if (TotalCashText) TotalCashText->SetText(std::to_string(wallet->GetCoins()));
    } else {
      const long long sum = static_cast<long long>(PlayerPrefs::GetInt("Coins", 0)) + amount;
      PlayerPrefs::SetInt("Coins", static_cast<int>(std::min<long long>(sum, INT_MAX)));
    }
  } else {
    const long long sum = static_cast<long long>(pendingTotal_) + amount;
    PlayerPrefs::SetInt(ExperienceManager::kXpKey,
                        static_cast<int>(std::min<long long>(sum, INT_MAX)));
  }
  PlayerPrefs::Save();
}

}  // namespace rb
