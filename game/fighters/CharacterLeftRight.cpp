/*
 * Registers a behaviour without fields or logic under its type name.
 */
#include "game/fighters/CharacterLeftRight.h"

#include "engine/core/TypeRegistry.h"

namespace rb {

void CharacterLeftRight::Register(TypeRegistry& r) {
  r.Register<CharacterLeftRight>("CharacterLeftRight");
}

}  // namespace rb
