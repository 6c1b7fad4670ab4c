#pragma once

namespace rb {

class TypeRegistry;

/// Registers the navigation components (NavMeshSurface, NavMeshModifier, NavMeshAgent).
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace rb
