/*
 * Exposes the cut-scene's set-up to the type registry and writes one debug line when an object
 * tagged "Player" enters the trigger; no field is read or changed on entry, so walking in again
 * logs again.
 */
#include "game/core/CutScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace rb {

void CutScene::Register(TypeRegistry& r) {
  r.Register<CutScene>("CutScene")
      .Field("cutScene", &CutScene::cutScene)
      .Field("interactiveObjects", &CutScene::interactiveObjects)
      .Field("time", &CutScene::time)
      .Field("fadeImage", &CutScene::fadeImage)
      .Field("played", &CutScene::played);
}

}  // namespace rb

namespace rb {

void CutScene::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player"))
    Log::Debug("core", "CutScene: the player entered '{}'; nothing is played", gameObject().name());
}

}  // namespace rb
