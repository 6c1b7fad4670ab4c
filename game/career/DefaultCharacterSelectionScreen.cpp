/*
 * Adapts the framework's fighter selection to the career and to the fighter shop on the same
 * object. OnShow presets the opponent from LevelManager::Cid, places the cursors and starts the
 * shop; OnModelShown then passes the position of a shown model on to the shop, and CanChoose turns
 * down locked fighters. GoToNext and GoBack branch on the run's mode and leave versus to the base
 * class. The flag customCharacterSelection::shopOnly switches the screen between choosing for a
 * fight and shopping alone.
 */
#include "game/career/DefaultCharacterSelectionScreen.h"

#include <fmt/format.h>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/store/PlayerPrefs.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/career/CareerRun.h"
#include "game/career/GameAds.h"
#include "game/career/LevelManager.h"
#include "game/fighters/CharacterProperties.h"
#include "game/fighters/CustomizationManager.h"
#include "game/fighters/FighterRecords.h"
#include "game/fighters/customCharacterSelection.h"

namespace rb {

void DefaultCharacterSelectionScreen::Register(TypeRegistry& r) {
  r.Register<DefaultCharacterSelectionScreen>("DefaultCharacterSelectionScreen")
      .Inherit<CharacterSelectionScreen>()
      .Field("title", &DefaultCharacterSelectionScreen::title)
      .Field("menuHint", &DefaultCharacterSelectionScreen::menuHint)
      .Field("fightTitle", &DefaultCharacterSelectionScreen::fightTitle)
      .Field("shopTitle", &DefaultCharacterSelectionScreen::shopTitle);
}

void DefaultCharacterSelectionScreen::OnShow() {
  // The shop's scenery, when it names one, is what the framework builds behind the models.
  if (auto* shop = GetComponent<customCharacterSelection>(); shop && shop->background3dPrefab) {
    // Has to be set before the base OnShow below, which builds the scenery from it.
    backgroundTemplate = shop->background3dPrefab;
  }
  CharacterSelectionScreen::OnShow();
  FightingConfig* config = FightingConfig::Current();
  // Without a live config only the base screen is shown; choices, cursors, labels and shop are not
  // set up.
  if (!config) return;
  const int roster = static_cast<int>(config->characters.size());
  // Cid indexes the roster further down, so it must lie within 0 to roster - 1. An empty roster
  // fails this test for every Cid, and the roster > 0 check below then keeps the lookup from
  // running.
  if (LevelManager::Cid < 0 || LevelManager::Cid >= roster) {
    Log::Error(
        "career",
        "DefaultCharacterSelectionScreen: opponent {} is not on the roster of {}; the first is "
        "preset.",
        LevelManager::Cid, roster);
    CareerRun::Get().SetOpponent(0);
  }
  config->player1Choice.clear();
  if (roster > 0) {
    config->player2Choice = config->characters[static_cast<size_t>(LevelManager::Cid)].name;
  }
  Log::Info("career", "{}", LevelManager::Cid);
  // Player 1 starts on the fighter chosen last (kept within the list by SetCursor), unless the
  // screen resumed on the fighter just dressed.
  if (!resumed()) SetCursor(0, PlayerPrefs::GetInt(customCharacterSelection::kLastSelectedKey, 0));
  SetCursor(1, LevelManager::Cid);
  // The shop (the main menu's Fighters) has no fight: no opponent on its stand or in its labels.
  const bool opponentShown = !customCharacterSelection::shopOnly;
  if (player2Name) player2Name->gameObject().SetActive(opponentShown);
  if (player2Stand) player2Stand->gameObject().SetActive(opponentShown);
  // The plinth is found by its name in the scenery, so a background without a child called
  // Player2Plinth is simply left as it is.
  if (Transform* plinth = background() ? background()->transform().Find("Player2Plinth") : nullptr) {
    plinth->gameObject().SetActive(opponentShown);
  }
  if (Text* text = title.get()) text->SetText(opponentShown ? fightTitle : shopTitle);
  if (menuHint) menuHint->SetActive(!TwoPlayers());
  if (auto* shop = GetComponent<customCharacterSelection>()) {
    shop->StartScreen(LevelManager::Cid, CareerRun::Get().CareerLevel());
    // The shop browses from where player 1's cursor stands.
    shop->ShowFighter(cursor(0));
  }
}

std::string DefaultCharacterSelectionScreen::PromptText() const {
  if (customCharacterSelection::shopOnly) return "Buy, upgrade and dress your fighters";
  return CharacterSelectionScreen::PromptText();
}

bool DefaultCharacterSelectionScreen::CanChoose(int position) {
  const CharacterProperties* record = FighterRecords::Find(position);
  if (!record) return false;
  // The lock is judged on a scratch copy: chkcars runs on the copy, and the shared record, which
  // is const here, stays as it was. Locked is read only after that call.
  CharacterProperties fighter;
  fighter.CopyStats(*record);
  fighter.chkcars();
  if (fighter.Locked) {
    Log::Info("career", "Locked");
    return false;
  }
  return true;
}

void DefaultCharacterSelectionScreen::OnModelShown(int player, GameObject& model, int position) {
  // Player index 1 is the opponent; the other branch serves player 1, whose index is 0.
  if (player == 1) {
    if (auto* record = model.GetComponentInChildren<CharacterProperties>(true)) {
      record->player2 = true;
    }
    if (auto* shop = GetComponent<customCharacterSelection>()) shop->ShowOpponent(position);
  } else {
    // Roster positions and CharacterIds agree, so the position names the fighter to dress.
    CustomizationManager::selectedCharacter = position;
    auto* shop = GetComponent<customCharacterSelection>();
    if (!shop) return;
    // The shop alone shows one model, placed by the shop's single-model layout.
    if (customCharacterSelection::shopOnly) {
      model.transform().SetPosition(shop->positionOnlyPlayer1);
      model.transform().SetEulerAngles(shop->rotationOnlyPlayer1);
    }
    shop->ShowFighter(position);
  }
}

void DefaultCharacterSelectionScreen::GoToNext() {
  // Only the career skips the framework's own way forward.
  if (CareerRun::Mode() != CareerRun::kCareer) {
    CharacterSelectionScreen::GoToNext();
    return;
  }
  FightingFramework* f = Framework("going on to the career battle");
  if (!f) return;
  // The choices are stored before the story screen opens, so that they are in place when it shows.
  // With no framework the method has already returned and nothing is stored.
  StoreChoices();
  f->ShowScreen(f->storyModeOpeningScreen.get(), true);
}

void DefaultCharacterSelectionScreen::GoBack() {
  if (CareerRun::Mode() == CareerRun::kVersus) {
    CharacterSelectionScreen::GoBack();
    return;
  }
  // Outside versus the interstitial is requested first, whether or not a framework is found for
  // the way to the main menu.
  ShowInterstitial();
  if (FightingFramework* f = Framework("going back")) f->GoToMainMenu(true);
}

}  // namespace rb
