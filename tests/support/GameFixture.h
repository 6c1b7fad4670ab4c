#pragma once
#include "fighting/Controls.h"
#include "fighting/FightingTypes.h"
#include "vcam/VcamTypes.h"

#include "game/GameTypes.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine fixture that also knows the camera layer's, the fighting framework's and every game
/// type, so scenes can use the game's behaviours; the default action map is bound, as the app
/// binds it.
class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ControlBindings::Active() = ControlBindings::Defaults();
    ControlBindings::Active().Install();
  }
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    RegisterVcamTypes(registry);
    RegisterFightingTypes(registry);
    RegisterGameTypes(registry);
  }
};

}  // namespace rb::test
