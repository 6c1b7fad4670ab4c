/*
 * Forwards the static navigation queries and the area costs to whichever NavigationSystem is
 * current at the time of each call; nothing is cached here, so results and costs depend on that
 * system alone.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace rb {

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  return NavigationSystem::Current().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask,
                            NavMeshPath& path) {
  return NavigationSystem::Current().CalculatePath(from, to, areaMask, path);
}

void NavMesh::SetAreaCost(int area, float cost) {
  NavigationSystem::Current().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) { return NavigationSystem::Current().AreaCost(area); }

}  // namespace rb
