#include "GameTypes.h"

#include "assets/TypeRegistry.h"
#include "core/AdaptQuality.h"
#include "core/AppController.h"
#include "core/CurrencyManager.h"
#include "core/CurrencyUi.h"
#include "core/CustomPrefs.h"
#include "core/CutScene.h"
#include "core/EventManager.h"
#include "core/Test1.h"
#include "core/TestListener.h"
#include "core/TestSpawner.h"
#include "core/TestTrigger.h"

namespace rb {

void RegisterGameTypes(TypeRegistry& r) {
  AppController::Register(r);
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
}

}  // namespace rb
