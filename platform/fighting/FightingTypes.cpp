/*
 * Registers the fighting framework's types by passing one registry to each class's own Register,
 * in an order that matters because a class can inherit only from a type registered earlier.
 */
#include "fighting/FightingTypes.h"

#include "engine/core/TypeRegistry.h"

#include "fighting/BattleCamera.h"
#include "fighting/BattleInterface.h"
#include "fighting/BattleSession.h"
#include "fighting/BattleStage.h"
#include "fighting/ButtonPrompt.h"
#include "fighting/CharacterSelectionScreen.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/FightingScreen.h"
#include "fighting/MainMenuScreen.h"
#include "fighting/MenuScreen.h"
#include "fighting/StageSelectionScreen.h"
#include "fighting/TimedScreen.h"
#include "fighting/TrainingPanel.h"

namespace rb {

void RegisterFightingTypes(TypeRegistry& r) {
  ButtonPrompt::Register(r);
  FightingConfig::Register(r);
  FightingFramework::Register(r);
  // Base classes first: a derived class inherits their registered fields and actions.
  FightingScreen::Register(r);
  // MenuScreen inherits from FightingScreen and is itself the base that VersusModeScreen,
  // OptionsScreen, PauseScreen, GameOverScreen, CongratulationsScreen and
  // VersusModeAfterBattleScreen name in their Register, so it has to stay between them. A new menu
  // screen belongs somewhere below this line.
  MenuScreen::Register(r);
  TimedScreen::Register(r);
  MainMenuScreen::Register(r);
  VersusModeScreen::Register(r);
  OptionsScreen::Register(r);
  PauseScreen::Register(r);
  GameOverScreen::Register(r);
  CongratulationsScreen::Register(r);
  VersusModeAfterBattleScreen::Register(r);
  CharacterSelectionScreen::Register(r);
  StageSelectionScreen::Register(r);
  StoryModeOpeningScreen::Register(r);
  LoadingScreen::Register(r);
  BattleInterface::Register(r);
  BattleSession::Register(r);
  BattleCamera::Register(r);
  BattleStage::Register(r);
  TrainingPanel::Register(r);
}

}  // namespace rb
