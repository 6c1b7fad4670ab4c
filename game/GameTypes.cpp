/*
 * Fills a type registry with the game's behaviour classes by calling each class's own static
 * Register function in turn. The list holds no names, fields or actions itself: those are
 * described next to each class, as AdsDialog::Register does. Everything goes into the registry the
 * caller passes in, and nothing is kept here between calls. The caller has to register the engine,
 * camera and fighting types in that same registry first, because the game's classes build on them.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "game/ads/AdsDialog.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsMenu.h"
#include "game/ads/RewardedAdController.h"
#include "game/ads/RewardedCoinsOffer.h"
#include "game/ads/Splash.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementNotification.h"
#include "game/career/ArrowTrigger.h"
#include "game/career/BattleBtns.h"
#include "game/career/BindingsPanel.h"
#include "game/career/DailyReward.h"
#include "game/career/DailyRewardManager.h"
#include "game/career/DefaultCharacterSelectionScreen.h"
#include "game/career/DefaultCongratulationsScreen.h"
#include "game/career/DefaultFightingFramework.h"
#include "game/career/DefaultMainMenuScreen.h"
#include "game/career/DefaultMenuScreens.h"
#include "game/career/DefaultOptionsScreen.h"
#include "game/career/DefaultVersusModeAfterBattleScreen.h"
#include "game/career/ExperienceManager.h"
#include "game/career/GameMusic.h"
#include "game/career/LevelManager.h"
#include "game/career/LoadingScreenStats.h"
#include "game/career/MenuPanel.h"
#include "game/career/PlayerIdManager.h"
#include "game/career/RewardAdPanels.h"
#include "game/career/RewardBox.h"
#include "game/career/SpinManager.h"
#include "game/career/SpinWheel.h"
#include "game/career/WheelFace.h"
#include "game/core/AdaptQuality.h"
#include "game/core/AppController.h"
#include "game/core/AudioManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/CurrencyUi.h"
#include "game/core/CustomPrefs.h"
#include "game/core/CutScene.h"
#include "game/core/DeveloperPanel.h"
#include "game/core/EventManager.h"
#include "game/core/Test1.h"
#include "game/core/TestListener.h"
#include "game/core/TestSpawner.h"
#include "game/core/TestTrigger.h"
#include "game/effects/AnimateTextOnChange.h"
#include "game/effects/Audience.h"
#include "game/effects/DestroyMenuItem.h"
#include "game/effects/DestroyScript.h"
#include "game/effects/Lighting.h"
#include "game/effects/LightmapBase.h"
#include "game/effects/ManifestOutfit.h"
#include "game/effects/ParentToBone.h"
#include "game/effects/ParentNull.h"
#include "game/effects/RotateCam.h"
#include "game/effects/ScOf.h"
#include "game/effects/ScOn.h"
#include "game/effects/UVAnimation.h"
#include "game/effects/changeColor.h"
#include "game/effects/customAction.h"
#include "game/effects/freeephy.h"
#include "game/effects/onenable.h"
#include "game/effects/parent.h"
#include "game/effects/setActive.h"
#include "game/effects/testAnimator.h"
#include "game/effects/testBuildings.h"
#include "game/effects/testManager.h"
#include "game/effects/vossel.h"
#include "game/fighters/CamGetPlayer.h"
#include "game/fighters/CharacterLeftRight.h"
#include "game/fighters/CharacterProperties.h"
#include "game/fighters/ClothingPiece.h"
#include "game/fighters/CustomizationManager.h"
#include "game/fighters/MainMenuCharacter.h"
#include "game/fighters/PlayerStatsDisplay.h"
#include "game/fighters/RotateFighter.h"
#include "game/fighters/customCharacterSelection.h"

namespace rb {

// Runs straight through with no branches and no result to check, and each class appears once. The
// Register functions are static, so no behaviour object or running engine is needed at this point.
// If one call throws, the calls after it do not run, and this function does not undo the earlier
// ones.
void RegisterGameTypes(TypeRegistry& r) {
  AppController::Register(r);
  AudioManager::Register(r);
  CurrencyManager::Register(r);
  CurrencyUi::Register(r);
  CustomPrefs::Register(r);
  DeveloperPanel::Register(r);
  AdaptQuality::Register(r);
  EventManager::Register(r);
  TestListener::Register(r);
  TestTrigger::Register(r);
  TestSpawner::Register(r);
  CutScene::Register(r);
  Test1::Register(r);
  customAction::Register(r);
  RotateCam::Register(r);
  ManifestOutfit::Register(r);
  ParentToBone::Register(r);
  DestroyMenuItem::Register(r);
  ParentNull::Register(r);
  // This is the class from game/effects/parent.h. A name before `::` is looked up only among
  // namespaces and types, so a variable called parent would not hide it. Case counts: `parent` and
  // ParentNull are separate classes.
  parent::Register(r);
  LightmapBase::Register(r);
  Lighting::Register(r);
  UVAnimation::Register(r);
  Audience::Register(r);
  vossel::Register(r);
  setActive::Register(r);
  onenable::Register(r);
  AnimateTextOnChange::Register(r);
  DestroyScript::Register(r);
  ScOn::Register(r);
  ScOf::Register(r);
  testManager::Register(r);
  testAnimator::Register(r);
  testBuildings::Register(r);
  changeColor::Register(r);
  AdsManager::Register(r);
  // Adds the class under the string "AdsDialog" and ties the actions "Open" and "Close" to its
  // methods. The strings are independent of the C++ names: renaming the method Open means changing
  // the member pointer, while the action stays "Open" for whoever looks it up by name.
  AdsDialog::Register(r);
  AdsMenu::Register(r);
  RewardedAdController::Register(r);
  RewardedCoinsOffer::Register(r);
  Splash::Register(r);
  DefaultMainMenuScreen::Register(r);
  LoadingScreenStats::Register(r);
  GameMusic::Register(r);
  BattleBtns::Register(r);
  LevelManager::Register(r);
  // Continent, Level and customLevelSelection have no header of their own name among the includes;
  // their declarations arrive through another header. Check these calls before dropping an include
  // that seems to have no matching line.
  Continent::Register(r);
  Level::Register(r);
  customLevelSelection::Register(r);
  DefaultFightingFramework::Register(r);
  // The same holds for this screen and for the pause, game over and story mode opening screens
  // below.
  DefaultVersusModeScreen::Register(r);
  BindingsPanel::Register(r);
  DefaultOptionsScreen::Register(r);
  DefaultPauseScreen::Register(r);
  DefaultGameOverScreen::Register(r);
  DefaultCongratulationsScreen::Register(r);
  DefaultStoryModeOpeningScreen::Register(r);
  DefaultCharacterSelectionScreen::Register(r);
  DefaultVersusModeAfterBattleScreen::Register(r);
  SpinWheel::Register(r);
  SpinManager::Register(r);
  WheelFace::Register(r);
  ArrowTrigger::Register(r);
  RewardAdPanels::Register(r);
  MenuPanel::Register(r);
  ExperienceManager::Register(r);
  PlayerIdManager::Register(r);
  RewardBox::Register(r);
  DailyReward::Register(r);
  DailyRewardManager::Register(r);
  Achievement::Register(r);
  AchievementNotification::Register(r);
  CharacterProperties::Register(r);
  PlayerStatsDisplay::Register(r);
  customCharacterSelection::Register(r);
  ClothingPiece::Register(r);
  CustomizationManager::Register(r);
  RotateFighter::Register(r);
  MainMenuCharacter::Register(r);
  CamGetPlayer::Register(r);
  CharacterLeftRight::Register(r);
  // A new behaviour class needs its header included above and one call in this list. Leaving out
  // the call still compiles, but the class is then not registered by this function.
  freeephy::Register(r);
}

}  // namespace rb
