/*
 * Publishes one manager through a static reference from which the block behaviours read their
 * options, and supplies their random colours.
 */
#include "game/effects/testManager.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

Ref<testManager> testManager::instance;

void testManager::Register(TypeRegistry& r) {
  r.Register<testManager>("testManager")
      .Field("Randomize", &testManager::Randomize)
      .Field("BuildingMode", &testManager::BuildingMode)
      .Action("ChkBtn", &testManager::ChkBtn);
}

void testManager::Start() {
  if (instance) {
    Destroy(*this);
    return;
  }
  instance = this;
}

void testManager::ChkBtn(bool b) { Randomize = b; }

// Drawing into named locals keeps the order red, green, blue however Color is constructed.
Color RandomBlockColor() {
  float red = Random::Range(0.0f, 1.0f);
  float green = Random::Range(0.0f, 1.0f);
  float blue = Random::Range(0.0f, 1.0f);
  return {red, green, blue, 1.0f};
}

}  // namespace rb
