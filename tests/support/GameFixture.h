#pragma once
#include "fighting/FightingTypes.h"
#include "vcam/VcamTypes.h"

#include "game/GameTypes.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine fixture that also knows the camera layer's, the fighting framework's and every game
/// type, so scenes can use the game's behaviours.
class GameFixture : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    RegisterVcamTypes(registry);
    RegisterFightingTypes(registry);
    RegisterGameTypes(registry);
  }
};

}  // namespace rb::test
