#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace rb {

/// Where a navigation query landed on the mesh.
struct NavMeshHit {
  glm::vec3 position{0.0f};  ///< the point on the mesh
  float distance = 0;        ///< from the query's source to `position`
  int mask = 0;              ///< area mask bit of the polygon hit (1 << area)
  bool hit = false;          ///< false when nothing was found
};

/// How much of a requested path could be found.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// A path over the mesh as straight segments between its corners (start and end included).
struct NavMeshPath {
  std::vector<glm::vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

/// Queries on the running engine's navigation mesh (see NavMeshSurface for how it is made).
///
/// Areas: every polygon of the mesh has one area, chosen by the NavMeshModifier of the geometry
/// it came from. Area numbers index masks: area `a` is allowed by a mask when bit (1 << a) is set,
/// so `1 << kWalkableArea` == 1 allows only plain ground and kAllAreas allows everything.
/// kNotWalkableArea never becomes a polygon: geometry with it is an obstacle that carves the mesh.
class NavMesh {
 public:
  static constexpr int kWalkableArea = 0;     ///< "Walkable": plain ground, cost 1
  static constexpr int kNotWalkableArea = 1;  ///< "Not Walkable": an obstacle
  static constexpr int kJumpArea = 2;         ///< "Jump": walkable at cost 2 by default
  static constexpr int kAreaCount = 8;        ///< areas 3..7 are free for the game, cost 1
  static constexpr int kAllAreas = -1;        ///< a mask allowing every area

  /// The point of the mesh nearest to `source` among polygons whose area `areaMask` allows,
  /// when it lies within `maxDistance`; false (and hit.hit false) otherwise or with no mesh.
  static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  /// The shortest path from `from` to `to` over allowed areas. True when a path was found:
  /// Complete, or Partial when `to` cannot be reached (the path ends at the nearest point).
  static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask,
                            NavMeshPath& path);
  /// Path cost multiplier of `area` (>= 1); paths prefer cheap areas. Ignored for a bad area.
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);
};

}  // namespace rb
