#pragma once

namespace rb {

class TypeRegistry;

/// Registers every behaviour class of the game, after the engine's and the camera layer's
/// (RegisterEngineTypes, RegisterVcamTypes), which the game's classes build on.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace rb
