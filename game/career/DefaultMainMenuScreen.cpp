/*
 * Shows the main menu and prepares what the next screen will need. A showing resets the shop flag,
 * decides the first-run panel, asks for a banner and starts the music; a mode button then writes
 * its choice into shared state and lets the base class change the screen. That state lives outside
 * the menu, in customCharacterSelection::shopOnly, the CareerRun reward and the current
 * FightingConfig, so it is written before the screen change. The coin actions run a coroutine that
 * pays the wallet first and flashes a label afterwards.
 */
#include "game/career/DefaultMainMenuScreen.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/ads/AdsManager.h"
#include "game/career/CareerRun.h"
#include "game/career/GameAds.h"
#include "game/career/ScreenMusic.h"
#include "game/core/CurrencyManager.h"
#include "game/fighters/customCharacterSelection.h"

namespace rb {

Ref<DefaultMainMenuScreen> DefaultMainMenuScreen::Instance;

void DefaultMainMenuScreen::Register(TypeRegistry& r) {
  r.Register<DefaultMainMenuScreen>("DefaultMainMenuScreen")
      .Inherit<MainMenuScreen>()
      .Field("onLoadSound", &DefaultMainMenuScreen::onLoadSound)
      .Field("music", &DefaultMainMenuScreen::music)
      .Field("selectSound", &DefaultMainMenuScreen::selectSound)
      .Field("cancelSound", &DefaultMainMenuScreen::cancelSound)
      .Field("moveCursorSound", &DefaultMainMenuScreen::moveCursorSound)
      .Field("stopPreviousSoundEffectsOnLoad",
             &DefaultMainMenuScreen::stopPreviousSoundEffectsOnLoad)
      .Field("delayBeforePlayingMusic", &DefaultMainMenuScreen::delayBeforePlayingMusic)
      .Field("buttonNetwork", &DefaultMainMenuScreen::buttonNetwork)
      .Field("buttonBluetooth", &DefaultMainMenuScreen::buttonBluetooth)
      .Field("highlightpanel", &DefaultMainMenuScreen::highlightpanel)
      .Field("showpanel", &DefaultMainMenuScreen::showpanel)
      .Field("cashAdded", &DefaultMainMenuScreen::cashAdded)
      .Action("GoToFightersScreen", &DefaultMainMenuScreen::GoToFightersScreen)
      .Action("Add1000Coins", &DefaultMainMenuScreen::Add1000Coins)
      .Action("AddCash", &DefaultMainMenuScreen::AddCash);
}

void DefaultMainMenuScreen::Start() { Instance = this; }

void DefaultMainMenuScreen::RequestBanner() {
  if (AdsManager::instance) {
    // A banner still up (back from the settings) stays rather than blinking while a new loads.
    if (!AdsManager::instance->_bannerView) AdsManager::instance->RequestBanner();
  } else if (AdsManager::startedOnChosenScene) {
    // A run started on a chosen scene may have no ads manager, so this is logged as information;
    // in a normal run the same absence is an error.
    Log::Info(
        "career",
        "DefaultMainMenuScreen: no AdsManager in a run started on a chosen scene; no banner.");
  } else {
    Log::Error("career", "DefaultMainMenuScreen: no AdsManager is live; RequestBanner ignored.");
  }
}

void DefaultMainMenuScreen::OnDestroy() {
  // Clears the pointer just when it still names this menu, so a newer menu that has already
  // started and published itself stays reachable.
  if (Instance.get() == this) Instance = nullptr;
}

void DefaultMainMenuScreen::DoFixedUpdate() {
  MainMenuScreen::DoFixedUpdate();
  DefaultNavigation(moveCursorSound, selectSound, cancelSound);
}

void DefaultMainMenuScreen::OnShow() {
  // GoToFightersScreen leaves this static flag set. Without the reset, a career started after a
  // visit to the shop would open the character selection as a shop again.
  customCharacterSelection::shopOnly = false;
  // The menu is kept between showings, so each one decides the panel and asks for the banner
  // (a battle closed it) again.
  if (highlightpanel) {
    // A store without the key reads as 0, which counts as not played yet.
    highlightpanel->SetActive(showpanel && PlayerPrefs::GetInt(kPlayedKey, 0) != 1);
  }
  RequestBanner();
  MainMenuScreen::OnShow();
  HighlightOption(true);
  PlayScreenMusic(*this, music, onLoadSound, stopPreviousSoundEffectsOnLoad,
                  delayBeforePlayingMusic);
  const bool online = FightingFramework::IsNetworkAddonInstalled();
  if (buttonNetwork) buttonNetwork->interactable = online;
  if (buttonBluetooth)
    buttonBluetooth->interactable = online && FightingFramework::IsMobilePlatform();
}

void DefaultMainMenuScreen::GoToFightersScreen() {
  // Must come before the screen change: the shop takes the same route as the career, and this flag
  // is what tells the two apart.
  customCharacterSelection::shopOnly = true;
  GoToStoryModeScreen();
}

void DefaultMainMenuScreen::GoToVersusModeScreen() {
  Log::Info("career", "haksjdhksa");
  SetUpMatch(kVersusReward);
  MainMenuScreen::GoToVersusModeScreen();
}

void DefaultMainMenuScreen::GoToTrainingModeScreen() {
  // Writing 0 also removes the 200 that an earlier versus set-up may have left in CareerRun.
  SetUpMatch(0);
  MainMenuScreen::GoToTrainingModeScreen();
}

// Static, so the versus screen can use it without a live menu. The reward is set even when there
// is no current config; the timer and round count are then left alone.
void DefaultMainMenuScreen::SetUpMatch(int reward) {
  CareerRun::Get().SetReward(reward);
  if (FightingConfig* config = FightingConfig::Current()) {
    config->roundTimer = kRoundSeconds;
    config->totalRounds = kRounds;
  }
}

void DefaultMainMenuScreen::Add1000Coins() { AddCash(1000); }

void DefaultMainMenuScreen::AddCash(int value) { StartCoroutine(AddCashSequence(value)); }

Sequence DefaultMainMenuScreen::AddCashSequence(int value) {
  if (CurrencyManager::instance) {
    // Paid and saved before the first wait, so leaving the menu during the flash cannot cost the
    // player the coins.
    CurrencyManager::instance->AddCoins(value);
    PlayerPrefs::Save();
  } else {
    Log::Error("career", "DefaultMainMenuScreen: no wallet is live; {} coins were not added.",
               value);
  }
  if (cashAdded) cashAdded->SetActive(true);
  co_await seconds(0.3);
  co_await seconds(0.5);
  if (cashAdded) cashAdded->SetActive(false);
  co_await seconds(0.2);
}

}  // namespace rb
