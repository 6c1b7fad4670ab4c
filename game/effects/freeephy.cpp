/*
 * One scene action toggles a flag in the shared fighting config; the camera itself is not touched,
 * only looked up and named in the log.
 */
#include "game/effects/freeephy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "fighting/BattleCamera.h"
#include "fighting/FightingConfig.h"

namespace rb {

void freeephy::Register(TypeRegistry& r) {
  r.Register<freeephy>("freeephy").Action("freezphy", &freeephy::freezphy);
}

void freeephy::freezphy() {
  BattleCamera* camera = FindObjectOfType<BattleCamera>(true);
  FightingConfig* config = FightingConfig::Current();
  // Both must exist before the flag is flipped. With both missing, the message names the camera,
  // as it is tested first.
  if (!camera || !config) {
    Log::Error("effects", "freeephy: {} to freeze",
               camera ? "no FightingConfig holds the flag" : "no battle camera in the scene");
    return;
  }
  // The camera reads its freeze flag from the live config every frame.
  config->freezeCamera = !config->freezeCamera;
  Log::Info("effects", "{}", camera->gameObject().name());
}

}  // namespace rb
