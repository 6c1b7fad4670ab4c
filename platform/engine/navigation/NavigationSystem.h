#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

namespace rb {

class AssetCache;
class DebugLines;
class NavMeshAgent;
class NavMeshBakeInput;
class NavMeshSurface;
class World;

/// The engine's navigation: the mesh of the scene's NavMeshSurface (baked or loaded from the
/// disk cache), the crowd of NavMeshAgents walking on it, and the NavMesh queries.
///
/// Frame hooks: OnFrameBegin makes the mesh a newly enabled surface asks for (a mesh is also
/// made at once when an agent or a query needs it first); OnPhysicsStep moves the crowd one
/// fixed step, agents in world order, and writes their transforms; OnAfterLateUpdate adds the
/// mesh edges and agent paths to DebugLines while its Navigation layer is shown.
class NavigationSystem : public EngineSystem {
 public:
  /// Agents the crowd holds; one more is left out with a log line.
  static constexpr int kMaxAgents = 512;
  /// Largest agent radius the crowd's neighbour search is sized for; larger radii are clamped.
  static constexpr float kMaxAgentRadius = 2.0f;
  /// How far from the mesh a destination, a path end or a new agent may be, per axis (m).
  static constexpr float kPlacementReach = 2.0f;
  static constexpr float kPlacementReachUp = 4.0f;

  /// The active scene's name, which names the cache file.
  using SceneName = std::function<std::string()>;

  NavigationSystem(World& world, AssetCache& assets, DebugLines& debugLines,
                   std::filesystem::path cacheDir, SceneName sceneName);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  /// The running engine's navigation; throws std::logic_error when no engine is running.
  static NavigationSystem& Current();
  static bool HasCurrent();
  static void SetCurrent(NavigationSystem* system);

  /// How often a mesh was made by baking and by loading the cache, since the engine started.
  struct Counters {
    int baked = 0;
    int loadedFromCache = 0;
  };
  const Counters& counters() const { return counters_; }
  /// True when a mesh is in place.
  bool hasMesh() const;
  int polygonCount() const;
  const NavMeshCache& cache() const { return cache_; }

  // Surfaces (NavMeshSurface calls these).
  void AddSurface(NavMeshSurface& surface);
  void RemoveSurface(NavMeshSurface& surface);
  /// Makes the surface's mesh now; false when there is no surface or no mesh comes out.
  bool Build();
  /// Makes the mesh when the surface asks for one; true when a mesh is in place.
  bool EnsureMesh();

  // Agents (NavMeshAgent calls these).
  void JoinIfReady(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const glm::vec3& position);
  glm::vec3 Velocity(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  bool PathPending(const NavMeshAgent& agent) const;
  bool HasPath(const NavMeshAgent& agent) const;
  bool IsOnNavMesh(const NavMeshAgent& agent) const;

  // Queries (NavMesh's static functions call these).
  bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

  void OnFrameBegin(double unscaledDeltaTime) override;
  void OnPhysicsStep(float fixedDeltaTime) override;
  void OnAfterLateUpdate(float deltaTime) override;

 private:
  struct Detour;

  void GatherInput(NavMeshBakeInput& input) const;
  bool Install(const std::vector<unsigned char>& data);
  void DropMesh();
  void Join(NavMeshAgent& agent);
  void PushParameters(NavMeshAgent& agent);
  void MoveTransform(NavMeshAgent& agent, float dt);
  bool RequestTarget(NavMeshAgent& agent, const glm::vec3& target);
  int FilterSlot(int areaMask);
  /// The rest of an agent's path from where it stands, corners only.
  void RemainingCorners(const NavMeshAgent& agent, std::vector<glm::vec3>& corners) const;
  void AddDebugLines();

  World& world_;
  AssetCache& assets_;
  DebugLines& debugLines_;
  NavMeshCache cache_;
  SceneName sceneName_;
  std::unique_ptr<Detour> detour_;
  Ref<NavMeshSurface> surface_;
  bool buildWanted_ = false;
  Counters counters_;
  std::array<float, NavMesh::kAreaCount> areaCosts_;
  std::vector<Ref<NavMeshAgent>> members_;  // by crowd slot
  std::vector<int> filterMasks_;            // by crowd filter slot
  bool reportedFullCrowd_ = false;
  bool reportedFilters_ = false;
  std::vector<glm::vec3> scratchCorners_;
};

}  // namespace rb
