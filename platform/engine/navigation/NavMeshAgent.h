#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

#include "engine/navigation/NavMesh.h"

namespace rb {

class TypeRegistry;

/// Walks its object over the navigation mesh to a destination, steering around other agents.
/// The agents move together once per physics step (after the step's FixedUpdates), so where they
/// go does not depend on the frame rate. A disabled, deactivated or destroyed agent leaves the
/// crowd; enabled again it joins where its transform is, with no destination.
///
/// Game code changes the fields at any time; they count from the next step.
class NavMeshAgent : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  float speed = 3.5f;           ///< top speed, m/s
  float acceleration = 8.0f;    ///< m/s²
  float angularSpeed = 120.0f;  ///< turning speed of the object when updateRotation, degrees/s
  float stoppingDistance = 0;   ///< stops this far (along the path) from the destination
  float radius = 0.5f;          ///< for avoiding other agents
  float height = 2.0f;
  int areaMask = NavMesh::kAllAreas;  ///< areas the agent may walk on (see NavMesh)
  bool isStopped = false;             ///< true: slows down and holds still, keeping the path
  bool updatePosition = true;         ///< the agent moves the transform
  bool updateRotation = true;         ///< the agent turns the transform towards where it walks

  /// Plans a path to the point of the mesh nearest `target`. False when the agent is not on the
  /// mesh (inactive, or no mesh) or `target` is not near the mesh.
  bool SetDestination(const glm::vec3& target);
  /// Drops the destination; the agent slows down and stops.
  void ResetPath();
  /// Puts the agent at the mesh point nearest `position` with no destination. False when
  /// `position` is not near the mesh.
  bool Warp(const glm::vec3& position);

  /// The point the agent walks to (on the mesh), as last set.
  const glm::vec3& destination() const { return destination_; }
  /// Current velocity, m/s.
  glm::vec3 velocity() const;
  /// Length of the rest of the path; infinity while it is being planned, 0 with no path.
  float remainingDistance() const;
  /// A destination is set and its path is still being planned.
  bool pathPending() const;
  /// The agent follows a path.
  bool hasPath() const;
  /// The agent stands on the mesh (it is in the crowd).
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  int crowdSlot_ = -1;  // the agent's index in the crowd; -1 while not in it
  int filterSlot_ = 0;  // the crowd's query filter for areaMask
  bool hasDestination_ = false;
  glm::vec3 destination_{0.0f};
};

}  // namespace rb
