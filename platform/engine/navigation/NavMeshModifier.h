#pragma once
#include "engine/core/Behaviour.h"

#include "engine/navigation/NavMesh.h"

namespace rb {

class TypeRegistry;

/// Puts this object's MeshRenderer mesh (placed by its world transform) into the scene's
/// navigation bake, with one area for all its triangles (NavMesh::kWalkableArea,
/// kNotWalkableArea for an obstacle that blocks and carves the mesh, kJumpArea, ...).
/// Read when the mesh is baked; later changes count from the next bake.
class NavMeshModifier : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  int area = NavMesh::kWalkableArea;
};

}  // namespace rb
