#include "GameTypes.h"

#include "VcamTypes.h"
#include "ads/AdsManager.h"
#include "ads/AdsMenu.h"
#include "ads/RewardedAdController.h"
#include "ads/RewardedCoinsOffer.h"
#include "assets/TypeRegistry.h"
#include "core/AdaptQuality.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/CurrencyManager.h"
#include "core/CurrencyUi.h"
#include "core/CustomPrefs.h"
#include "core/CutScene.h"
#include "core/EventManager.h"
#include "core/Splash.h"
#include "core/Test1.h"
#include "core/TestListener.h"
#include "core/TestSpawner.h"
#include "core/TestTrigger.h"
#include "effects/ScOf.h"
#include "effects/ScOn.h"
#include "effects/customAction.h"
#include "effects/RotateCam.h"
#include "effects/DestroyMenuItem.h"
#include "effects/ParentNull.h"
#include "effects/parent.h"
#include "effects/LightmapBase.h"
#include "effects/Lighting.h"
#include "effects/Audience.h"
#include "effects/vossel.h"
#include "effects/UVAnimation.h"
#include "effects/setActive.h"
#include "effects/onenable.h"
#include "effects/AnimateTextOnChange.h"
#include "effects/DestroyScript.h"

namespace rb {

void RegisterGameTypes(TypeRegistry& r) {
  RegisterVcamTypes(r);
  AppController::Register(r);
  AudioManager::Register(r);
  CurrencyManager::Register(r);
  CurrencyUi::Register(r);
  CustomPrefs::Register(r);
  AdaptQuality::Register(r);
  EventManager::Register(r);
  TestListener::Register(r);
  TestTrigger::Register(r);
  TestSpawner::Register(r);
  CutScene::Register(r);
  Test1::Register(r);
  customAction::Register(r);
  RotateCam::Register(r);
  DestroyMenuItem::Register(r);
  ParentNull::Register(r);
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
  AdsManager::Register(r);
  AdsMenu::Register(r);
  RewardedAdController::Register(r);
  RewardedCoinsOffer::Register(r);
  Splash::Register(r);
}

}  // namespace rb
