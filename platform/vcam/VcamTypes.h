#pragma once

namespace rb {

class TypeRegistry;

/// Registers every component class of the virtual-camera layer.
void RegisterVcamTypes(TypeRegistry& registry);

}  // namespace rb
