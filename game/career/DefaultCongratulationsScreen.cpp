/*
 * Pays out a won career battle and leads on from it. OnShow takes the time left from the
 * framework's last result and hands it to Pay, which resets the offers, adds coins and experience,
 * records stars and the unlocked level, and saves. RewardCoins keeps the battle's own payout while
 * TotalCoins grows with AddBonus and the doubled reward, so the two must not be merged.
 * doublePaid_ guards the doubling and is cleared by the next Pay.
 */
#include "game/career/DefaultCongratulationsScreen.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/career/CareerRun.h"
#include "game/career/GameAds.h"
#include "game/career/LevelManager.h"
#include "game/core/CurrencyManager.h"
#include "game/fighters/CharacterProperties.h"
#include "game/fighters/FighterRecords.h"

namespace rb {
namespace {

// The record of the fighter player 1 fought with, or null (with a line saying what is lost).
const CharacterProperties* Player1Record() {
  const FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("career",
               "DefaultCongratulationsScreen: no FightingConfig is live; no experience is added.");
    return nullptr;
  }
  // The config holds player 1's choice as a name, while records are looked up by roster position,
  // so the name is turned into its index first. With two equal names the first one counts.
  for (size_t i = 0; i < config->characters.size(); ++i) {
    if (config->characters[i].name == config->player1Choice) {
      return FighterRecords::Find(static_cast<int>(i));
    }
  }
  Log::Error("career",
             "DefaultCongratulationsScreen: '{}' is not on the roster; no experience is added.",
             config->player1Choice);
  return nullptr;
}

}  // namespace

Ref<DefaultCongratulationsScreen> DefaultCongratulationsScreen::instance;

void DefaultCongratulationsScreen::Register(TypeRegistry& r) {
  r.Register<DefaultCongratulationsScreen>("DefaultCongratulationsScreen")
      .Inherit<CongratulationsScreen>()
      .Field("sound", &DefaultCongratulationsScreen::sound)
      .Field("music", &DefaultCongratulationsScreen::music)
      .Field("delayBeforePlayingMusic", &DefaultCongratulationsScreen::delayBeforePlayingMusic)
      .Field("rewardText", &DefaultCongratulationsScreen::rewardText)
      .Field("ExtraTotalPrizeText", &DefaultCongratulationsScreen::ExtraTotalPrizeText)
      .Field("xpText", &DefaultCongratulationsScreen::xpText)
      .Field("RewardCoins", &DefaultCongratulationsScreen::RewardCoins)
      .Field("Stars", &DefaultCongratulationsScreen::Stars)
      .Field("PopupPanel", &DefaultCongratulationsScreen::PopupPanel)
      .Field("PaneltoActive", &DefaultCongratulationsScreen::PaneltoActive)
      .Field("DoubleOffer", &DefaultCongratulationsScreen::DoubleOffer)
      .Field("TotalCoins", &DefaultCongratulationsScreen::TotalCoins)
      .Action("Home", &DefaultCongratulationsScreen::Home)
      .Action("Restart", &DefaultCongratulationsScreen::Restart)
      .Action("Next", &DefaultCongratulationsScreen::Next)
      .Action("Reward2x", &DefaultCongratulationsScreen::Reward2x);
}

void DefaultCongratulationsScreen::Start() { instance = this; }

int32_t DefaultCongratulationsScreen::CoinsFor(int32_t levelIndex, int32_t levelReward) {
  // Level index 2 with a base reward of 500 gives 500 + 40 + 100 = 640 coins.
  return levelReward + 20 * levelIndex + 100;
}

// The first level, index 0, gives 50 and index 3 gives 110.
int32_t DefaultCongratulationsScreen::XpFor(int32_t levelIndex) { return 20 * levelIndex + 50; }

int DefaultCongratulationsScreen::StarsFor(float remainingTime) {
  // Both limits are exclusive: exactly 15 s earns two stars and exactly 10 s earns one.
  if (remainingTime > 15) return 3;
  if (remainingTime > 10) return 2;
  return 1;
}

void DefaultCongratulationsScreen::OnShow() {
  CongratulationsScreen::OnShow();
  const FightingFramework* framework = FightingFramework::Current();
  if (!framework) {
    Log::Error("career", "DefaultCongratulationsScreen: no FightingFramework is live; 0 s left.");
  }
  // With no framework the win is still paid, as one with 0 s left, which means one star.
  Pay(framework ? framework->lastResult().timeLeft : 0);
}

void DefaultCongratulationsScreen::Pay(float remainingTime) {
  const int32_t level = LevelManager::SelectedLevel;
  doublePaid_ = false;
  // The screen is kept between showings: each win offers its bonus and its double reward anew.
  if (PopupPanel) PopupPanel->SetActive(true);
  if (PaneltoActive) PaneltoActive->SetActive(false);
  if (DoubleOffer) DoubleOffer->SetActive(true);
  // Kept as the battle's own amount, since Reward2x pays exactly this sum again later.
  RewardCoins = CoinsFor(level, LevelManager::LevelReward);
  TotalCoins = RewardCoins;
  const int32_t xp = XpFor(level);
  ShowCoins(RewardCoins);
  if (xpText) xpText->SetText(std::to_string(xp));
  if (CurrencyManager::instance) {
    CurrencyManager::instance->AddCoins(RewardCoins);
  } else {
    Log::Error("career",
               "DefaultCongratulationsScreen: no wallet is live; {} coins were not added.",
               RewardCoins);
  }
  AddXp(xp);
  Log::Info("career", "Remaining time{}", remainingTime);
  const int stars = StarsFor(remainingTime);
  RecordLevel(level, stars);
  // With 2 stars, markers 0 and 1 go on and the rest go off. Switching them off matters because an
  // earlier showing may have lit more.
  for (size_t i = 0; i < Stars.size(); ++i) {
    if (Stars[i]) Stars[i]->SetActive(static_cast<int>(i) < stars);
  }
  // One save covers the experience, stars and unlock set above; AddXp and RecordLevel do not save
  // by themselves.
  PlayerPrefs::Save();
  PlayMusic(music, delayBeforePlayingMusic);
  PlaySound(sound, delayBeforePlayingMusic);
  ShowInterstitial();
}

void DefaultCongratulationsScreen::AddXp(int32_t xp) {
  const CharacterProperties* record = Player1Record();
  if (!record) return;
  // Experience is kept per fighter, under the record's CharacterId, and adds up over battles from
  // 0.
  const std::string key = fmt::format("xp{}", record->CharacterId);
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + xp);
}

void DefaultCongratulationsScreen::RecordLevel(int32_t levelIndex, int stars) {
  // The key counts levels from 1 while levelIndex counts from 0. Winning index 4 with 2 stars
  // writes levelStars5 and raises uLevels to at least 6.
  const std::string starsKey = fmt::format("levelStars{}", levelIndex + 1);
  // Stars and unlocks only ever rise, so replaying an early level with a worse time takes nothing
  // away.
  if (PlayerPrefs::GetInt(starsKey, 0) < stars) PlayerPrefs::SetInt(starsKey, stars);
  if (PlayerPrefs::GetInt("uLevels", 1) < levelIndex + 2) {
    PlayerPrefs::SetInt("uLevels", levelIndex + 2);
  }
  if (PlayerPrefs::GetInt("played", 0) != 1) PlayerPrefs::SetInt("played", 1);
}

void DefaultCongratulationsScreen::ShowCoins(int32_t coins) {
  const std::string text = std::to_string(coins);
  if (rewardText) rewardText->SetText(text);
  if (ExtraTotalPrizeText) ExtraTotalPrizeText->SetText(text);
}

void DefaultCongratulationsScreen::Home() {
  if (FightingFramework* f = Framework("going home")) {
    f->FadeToScreen(f->mainMenuScreen.get(), kFade);
  }
}

void DefaultCongratulationsScreen::Restart() {
  ShowInterstitial();
  // The config still holds the fighters, stage and rounds of the battle just won.
  if (FightingFramework* f = Framework("fighting again")) {
    f->FadeToScreen(f->loadingScreen.get(), kFade);
  }
}

void DefaultCongratulationsScreen::Next() {
  // The level moves on before the fade starts, so the map opens with the following level selected.
  CareerRun::Get().NextLevel();
  // Player 1's fighter stays the config's choice of the battle just won.
  if (FightingFramework* f = Framework("going on to the level map")) {
    f->FadeToScreen(f->stageSelectionScreen.get(), kFade);
  }
}

void DefaultCongratulationsScreen::Reward2x() {
  if (doublePaid_) {
    Log::Error("career",
               "DefaultCongratulationsScreen: the doubled reward of this battle is already paid.");
    return;
  }
  // Set when the offer is taken, not when the coins arrive, so a second press during the
  // one-second wait is refused.
  doublePaid_ = true;
  if (DoubleOffer) DoubleOffer->SetActive(false);
  StartCoroutine(PayDoubleAfterWait());
}

void DefaultCongratulationsScreen::AddBonus(int32_t coins) {
  // Only counts and shows the bonus; the wallet is not touched here, so the caller pays it.
  // RewardCoins stays as it is, which keeps the bonus out of the doubling: 640 plus a bonus of 200
  // shows 840, and the doubled reward then makes it 1480.
  TotalCoins += coins;
  ShowCoins(TotalCoins);
}

Sequence DefaultCongratulationsScreen::PayDoubleAfterWait() {
  // The rest runs once the second has passed, and it saves by itself because Pay's save is long
  // done.
  co_await seconds(1);
  TotalCoins += RewardCoins;
  if (CurrencyManager::instance) {
    CurrencyManager::instance->AddCoins(RewardCoins);
    PlayerPrefs::Save();
  } else {
    Log::Error("career",
               "DefaultCongratulationsScreen: no wallet is live; {} coins were not added.",
               RewardCoins);
  }
  ShowCoins(TotalCoins);
}

}  // namespace rb
