#pragma once

namespace rb {

class TypeRegistry;

/// Registers every behaviour class of the game, after the engine's, the camera layer's
/// and the fighting framework's (RegisterEngineTypes, RegisterVcamTypes, RegisterFightingTypes),
/// which the game's classes build on.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace rb
