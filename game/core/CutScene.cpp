#include "game/core/CutScene.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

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
