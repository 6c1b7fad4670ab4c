#pragma once

namespace rb {

class TypeRegistry;

/// Registers every component class of the engine layer.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace rb
