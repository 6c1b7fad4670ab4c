/*
 * Ties the surface to the navigation system: enabling it asks for a mesh, disabling the one in use
 * drops the mesh, and BuildNavMesh makes it at once.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/navigation/NavigationSystem.h"

namespace rb {

void NavMeshSurface::Register(TypeRegistry& r) {
  r.Register<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight);
}

NavMeshBakeSettings NavMeshSurface::bakeSettings() const {
  // Filled by position, so the order must match the fields of NavMeshBakeSettings.
  return {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight};
}

bool NavMeshSurface::BuildNavMesh() {
  NavigationSystem& navigation = NavigationSystem::Current();
  if (!isActiveAndEnabled()) return false;
  // Claims the place again, as this surface may have been ignored while another one held it.
  navigation.AddSurface(*this);
  return navigation.Build();
}

void NavMeshSurface::OnEnable() { NavigationSystem::Current().AddSurface(*this); }

void NavMeshSurface::OnDisable() { NavigationSystem::Current().RemoveSurface(*this); }

}  // namespace rb
