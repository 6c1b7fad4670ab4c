#pragma once
#include "game/GameTypes.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine fixture that also knows every game type, so scenes can use the game's behaviours.
class GameFixture : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    RegisterGameTypes(registry);
  }
};

}  // namespace rb::test
