/*
 * When it starts, gathers the scene's tagged buttons into the lists of power and stamina buttons.
 */
#include "game/career/BattleBtns.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

void FillFromTag(std::vector<Ref<GameObject>>& list, const char* tag) {
  // One entry set in the scene is enough to keep the list as it is; tagged objects are not added.
  if (!list.empty()) return;
  for (GameObject* go : FindGameObjectsWithTag(tag)) list.emplace_back(go);
}

}  // namespace

void BattleBtns::Register(TypeRegistry& r) {
  r.Register<BattleBtns>("BattleBtns")
      .Field("PowerBtns", &BattleBtns::PowerBtns)
      .Field("StaminaBtns", &BattleBtns::StaminaBtns);
}

void BattleBtns::Start() {
  FillFromTag(PowerBtns, "PowerBtn");
  FillFromTag(StaminaBtns, "StaminaBtn");
}

}  // namespace rb
