/*
 * Connects the agent component to the current NavigationSystem, which does the work: each call
 * passes the agent itself, and path state such as velocity or remaining distance is asked for anew
 * instead of being stored here. Enabling and disabling the component joins it to the system and
 * takes it out.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/navigation/NavigationSystem.h"

namespace rb {

// The registered names are strings separate from the members, so renaming a member in C++ leaves
// its registered name as it was.
void NavMeshAgent::Register(TypeRegistry& r) {
  r.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  return NavigationSystem::Current().SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() { NavigationSystem::Current().ResetPath(*this); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
  return NavigationSystem::Current().Warp(*this, position);
}

glm::vec3 NavMeshAgent::velocity() const { return NavigationSystem::Current().Velocity(*this); }

float NavMeshAgent::remainingDistance() const {
  return NavigationSystem::Current().RemainingDistance(*this);
}

bool NavMeshAgent::pathPending() const { return NavigationSystem::Current().PathPending(*this); }

bool NavMeshAgent::hasPath() const { return NavigationSystem::Current().HasPath(*this); }

bool NavMeshAgent::isOnNavMesh() const { return NavigationSystem::Current().IsOnNavMesh(*this); }

// Paired with OnDisable, which calls Leave, so a change to how an agent joins needs a matching
// change there.
void NavMeshAgent::OnEnable() { NavigationSystem::Current().JoinIfReady(*this); }

void NavMeshAgent::OnDisable() { NavigationSystem::Current().Leave(*this); }

}  // namespace rb
