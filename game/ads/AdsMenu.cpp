/*
 * Forwards menu actions to whichever AdsManager is live at the moment of the call, so no pointer
 * to it is kept between calls.
 */
#include "game/ads/AdsMenu.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "game/ads/AdsDialog.h"
#include "game/ads/AdsManager.h"

namespace rb {
namespace {

// Logs the ignored action and returns null when no manager is live; callers test the result before
// forwarding.
AdsManager* LiveManager(const char* action) {
  if (!AdsManager::instance) {
    Log::Error("ads", "AdsMenu: no AdsManager is live; {} ignored.", action);
  }
  return AdsManager::instance.get();
}

}  // namespace

void AdsMenu::Register(TypeRegistry& r) {
  r.Register<AdsMenu>("AdsMenu")
      .Action("RequestBanner", &AdsMenu::RequestBanner)
      .Action("ShowInterstitialAd", &AdsMenu::ShowInterstitialAd)
      .Action("REDDOG", &AdsMenu::REDDOG);
}

void AdsMenu::RequestBanner() {
  if (AdsManager* manager = LiveManager("RequestBanner")) manager->RequestBanner();
}

void AdsMenu::ShowInterstitialAd() {
  // A dialog on screen is answered before a new ad starts.
  if (AdsDialog::AnyOpen()) return;
  // The lookup comes after the dialog test, so a call blocked by a dialog logs nothing.
  if (AdsManager* manager = LiveManager("ShowInterstitialAd")) manager->ShowInterstitialAd();
}

void AdsMenu::REDDOG() {
  if (AdsManager* manager = LiveManager("REDDOG")) manager->REDDOG();
}

}  // namespace rb
