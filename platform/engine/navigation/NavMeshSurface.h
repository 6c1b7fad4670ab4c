#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// The agent size and voxel grid a navigation mesh is baked for. Lengths in metres, the slope in
/// degrees.
struct NavMeshBakeSettings {
  float agentRadius = 0.5f;     ///< the mesh keeps this far from walls and obstacles
  float agentHeight = 2.0f;     ///< clearance needed under ceilings
  float agentMaxClimb = 0.4f;   ///< highest step walked up
  float agentMaxSlope = 45.0f;  ///< steepest ground walked on
  float cellSize = 0.3f;        ///< horizontal voxel size: smaller is finer and slower to bake
  float cellHeight = 0.2f;      ///< vertical voxel size
};

/// Makes the scene navigable: a navigation mesh is baked from every active NavMeshModifier's
/// mesh, once the scene is active (at the start of the next frame, or earlier when an agent or a
/// query needs it). One surface per scene; a second one is ignored with a log line.
///
/// The bake is saved in the engine's cache folder (Engine::Options::cacheDir) under the scene's
/// name, keyed by a hash of every input triangle, area and setting, so loading the same scene
/// again loads the mesh instead of baking it.
class NavMeshSurface : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  float agentRadius = NavMeshBakeSettings{}.agentRadius;
  float agentHeight = NavMeshBakeSettings{}.agentHeight;
  float agentMaxClimb = NavMeshBakeSettings{}.agentMaxClimb;
  float agentMaxSlope = NavMeshBakeSettings{}.agentMaxSlope;
  float cellSize = NavMeshBakeSettings{}.cellSize;
  float cellHeight = NavMeshBakeSettings{}.cellHeight;

  NavMeshBakeSettings bakeSettings() const;
  /// Makes the mesh again now from the current geometry and settings (loaded from the cache
  /// when those are unchanged). Agents stay, placed again at their positions; their paths are
  /// planned again. False when no mesh could be made.
  bool BuildNavMesh();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
