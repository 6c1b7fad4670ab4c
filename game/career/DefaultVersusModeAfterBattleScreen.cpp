/*
 * Shows the versus result and pays for a win. The decision arrives in the static giveReward before
 * the screen is shown; OnShow turns it into coins, title and reward text, then starts the music.
 * Because one screen object serves many matches, Awake keeps the scene's reward text so that a
 * later loss can put it back.
 */
#include "game/career/DefaultVersusModeAfterBattleScreen.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/career/GameAds.h"
#include "game/career/ScreenMusic.h"
#include "game/core/CurrencyManager.h"

namespace rb {

// Static, so the framework can record or clear the decision without having this screen at hand.
bool DefaultVersusModeAfterBattleScreen::giveReward = false;

void DefaultVersusModeAfterBattleScreen::Register(TypeRegistry& r) {
  r.Register<DefaultVersusModeAfterBattleScreen>("DefaultVersusModeAfterBattleScreen")
      .Inherit<VersusModeAfterBattleScreen>()
      .Field("rewardText", &DefaultVersusModeAfterBattleScreen::rewardText)
      .Field("TitleText", &DefaultVersusModeAfterBattleScreen::TitleText)
      .Field("onLoadSound", &DefaultVersusModeAfterBattleScreen::onLoadSound)
      .Field("music", &DefaultVersusModeAfterBattleScreen::music)
      .Field("stopPreviousSoundEffectsOnLoad",
             &DefaultVersusModeAfterBattleScreen::stopPreviousSoundEffectsOnLoad)
      .Field("delayBeforePlayingMusic",
             &DefaultVersusModeAfterBattleScreen::delayBeforePlayingMusic)
      .Static("giveReward", &DefaultVersusModeAfterBattleScreen::giveReward);
}

void DefaultVersusModeAfterBattleScreen::Awake() {
  // Has to happen before the first win is shown, since OnShow then overwrites the text with "500".
  if (rewardText) sceneRewardText_ = rewardText->text();
}

void DefaultVersusModeAfterBattleScreen::OnShow() {
  VersusModeAfterBattleScreen::OnShow();
  // The flag is read here and not changed; the start of the next battle clears it.
  if (giveReward) {
    if (CurrencyManager::instance) {
      CurrencyManager::instance->AddCoins(kWinReward);
      // The screen says VICTORY from now on, so the coins are made durable at once.
      PlayerPrefs::Save();
    } else {
      Log::Error("career",
                 "DefaultVersusModeAfterBattleScreen: no wallet is live; {} coins were not added.",
                 kWinReward);
    }
    if (rewardText) rewardText->SetText(std::to_string(kWinReward));
    if (TitleText) TitleText->SetText("VICTORY");
  } else {
    // The screen is kept between matches: a loss shows the scene's reward text, not a win's.
    if (rewardText) rewardText->SetText(sceneRewardText_);
    if (TitleText) TitleText->SetText("BEST OF LUCK");
  }
  PlayScreenMusic(*this, music, onLoadSound, stopPreviousSoundEffectsOnLoad,
                  delayBeforePlayingMusic);
}

void DefaultVersusModeAfterBattleScreen::RepeatBattle() {
  // Asked for before the base call, which begins to leave this screen.
  ShowInterstitial();
  VersusModeAfterBattleScreen::RepeatBattle();
}

}  // namespace rb
