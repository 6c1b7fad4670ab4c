#pragma once

namespace rb {

class TypeRegistry;

/// Registers every class of the fighting framework; call after RegisterVcamTypes and before the
/// game's types, which build on these.
void RegisterFightingTypes(TypeRegistry& registry);

}  // namespace rb
