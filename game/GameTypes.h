#pragma once

namespace rb {

class TypeRegistry;

/// Registers every behaviour class of the game.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace rb
