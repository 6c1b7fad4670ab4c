#include "game/career/DefaultCharacterSelectionScreen.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/career/GameAds.h"
#include "game/career/LevelManager.h"

namespace rb {

void DefaultCharacterSelectionScreen::Register(TypeRegistry& r) {
  r.Register<DefaultCharacterSelectionScreen>("DefaultCharacterSelectionScreen")
      .Inherit<CharacterSelectionScreen>();
}

void DefaultCharacterSelectionScreen::OnShow() {
  CharacterSelectionScreen::OnShow();
  FightingConfig* config = FightingConfig::Current();
  if (!config) return;
  const int roster = static_cast<int>(config->characters.size());
  if (LevelManager::Cid < 0 || LevelManager::Cid >= roster) {
    Log::Error(fmt::format(
        "DefaultCharacterSelectionScreen: opponent {} is not on the roster of {}; the first is "
        "preset.",
        LevelManager::Cid, roster));
    LevelManager::Cid = 0;
  }
  config->player1Choice.clear();
  if (roster > 0) {
    config->player2Choice = config->characters[static_cast<size_t>(LevelManager::Cid)].name;
  }
  Log::Info(std::to_string(LevelManager::Cid));
  SetCursor(0, 0);
  SetCursor(1, LevelManager::Cid);
}

void DefaultCharacterSelectionScreen::GoToNext() {
  if (customLevelSelection::mode != customLevelSelection::kCareer) {
    CharacterSelectionScreen::GoToNext();
    return;
  }
  FightingFramework* f = Framework("going on to the career battle");
  if (!f) return;
  StoreChoices();
  f->ShowScreen(f->storyModeOpeningScreen.get(), true);
}

void DefaultCharacterSelectionScreen::GoBack() {
  if (customLevelSelection::mode == customLevelSelection::kVersus) {
    CharacterSelectionScreen::GoBack();
    return;
  }
  ShowInterstitial();
  if (FightingFramework* f = Framework("going back")) f->GoToMainMenu(true);
}

}  // namespace rb
