/*
 * Hands one registry to the Register functions of the surface, modifier and agent components, in
 * that order.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"

namespace rb {

void RegisterNavigationTypes(TypeRegistry& registry) {
  NavMeshSurface::Register(registry);
  NavMeshModifier::Register(registry);
  NavMeshAgent::Register(registry);
}

}  // namespace rb
