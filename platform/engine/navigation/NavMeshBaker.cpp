/*
 * Turns world-space triangles into the bytes of a single-tile Detour mesh. Add collects vertices,
 * triangles and areas, plus a convex footprint for obstacles; Hash fingerprints that geometry
 * together with the settings; Bake voxelizes the triangles, carves and erodes the walkable cells,
 * traces the regions into polygons and packs them for Detour. Hash and Bake read what Add
 * gathered, so all geometry has to be added first. A stage that fails ends the bake with an empty
 * vector and the reason in error.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <memory>

#include "engine/render/Mesh.h"

namespace rb {
namespace {

// Detour refuses polygons with more corners than its own DT_VERTS_PER_POLYGON, which is 6, so this
// must not be raised alone.
constexpr int kMaxVertsPerPolygon = 6;
// Larger grids would take minutes and gigabytes; such a scene wants a bigger cell size.
constexpr long long kMaxGridCells = 4096ll * 4096ll;

// Recast's area 0 is "nothing walkable"; the mesh's areas are stored one up while baking.
unsigned char RecastArea(int area) {
  // Area 2 is stored as 3, for example, and area 0 as 1, which keeps a real area 0 distinct from
  // RC_NULL_AREA. Bake subtracts the one again before packing the polygons.
  return area == NavMesh::kNotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Convex hull of points in the XZ plane (monotone chain), counter-clockwise seen from above.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
  std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // Repeated points go first: they would make zero-length edges, and the size test below must
  // count distinct points.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(points.size() * 2);
  size_t k = 0;
  // Popping on a cross product of zero also removes points in the middle of a straight edge, so
  // just true corners stay.
  for (const glm::vec2& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Walks back for the other chain, from the second to last point because the last is already on
  // the hull. lower keeps the pops out of the finished first chain. For a unit square the first
  // pass leaves 3 points, this one brings k to 5, and the resize to k - 1 drops the repeated
  // start, leaving 4 corners.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Returns an empty string when the settings can be used. This has to pass before Bake divides by
// the cell sizes and rounds to int. NaN fails the slope test too, because that is written as a
// negated range.
std::string CheckSettings(const NavMeshBakeSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight))
    return "cell size and cell height must be above 0";
  if (!nonNegative(s.agentRadius) || !positive(s.agentHeight) || !nonNegative(s.agentMaxClimb))
    return "agent radius and climb must be 0 or more, agent height above 0";
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent max slope must be 0 to 89";
  return {};
}

}  // namespace

// Passing one result as the start of the next call chains several buffers into one hash, as Hash
// does, so the order of the calls matters.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void NavMeshBakeInput::Add(const Mesh& mesh, const glm::mat4& toWorld, int area) {
  // Indices count from 0 within a mesh, so they are shifted by the vertices already stored: with 8
  // vertices present, index 2 becomes 10.
  const int first = static_cast<int>(vertices_.size() / 3);
  std::vector<glm::vec2> footprint;
  Obstacle obstacle{{}, INFINITY, -INFINITY};
  for (const glm::vec3& local : mesh.Positions()) {
    glm::vec3 p = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
    if (area == NavMesh::kNotWalkableArea) {
      footprint.emplace_back(p.x, p.z);
      obstacle.minY = std::min(obstacle.minY, p.y);
      obstacle.maxY = std::max(obstacle.maxY, p.y);
    }
  }
  for (uint32_t index : mesh.Indices()) triangles_.push_back(first + static_cast<int>(index));
  areas_.insert(areas_.end(), mesh.Indices().size() / 3, static_cast<unsigned char>(area));
  if (area != NavMesh::kNotWalkableArea) return;
  for (const glm::vec2& corner : ConvexHull(std::move(footprint)))
    obstacle.outline.insert(obstacle.outline.end(), {corner.x, 0.0f, corner.y});
  // Nine floats are three corners. A flat vertical wall seen from above collapses to two corners
  // and has no outline to carve; its triangles still go in as unwalkable.
  if (obstacle.outline.size() >= 9) obstacles_.push_back(std::move(obstacle));
}

std::uint64_t NavMeshBakeInput::Hash(const NavMeshBakeSettings& s) const {
  std::uint64_t h = HashBytes(&kFormatVersion, sizeof kFormatVersion);
  // The fields are copied to a plain float array so that no struct padding can reach the hash.
  const float settings[] = {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
                            s.agentMaxSlope, s.cellSize,    s.cellHeight};
  h = HashBytes(settings, sizeof settings, h);
  // With the lengths hashed first, bytes cannot move from the end of one array to the start of the
  // next and give the same hash.
  const std::uint64_t counts[] = {vertices_.size(), triangles_.size()};
  h = HashBytes(counts, sizeof counts, h);
  h = HashBytes(vertices_.data(), vertices_.size() * sizeof(float), h);
  h = HashBytes(triangles_.data(), triangles_.size() * sizeof(int), h);
  return HashBytes(areas_.data(), areas_.size(), h);
}

std::vector<unsigned char> NavMeshBakeInput::Bake(const NavMeshBakeSettings& s,
                                                  std::string& error) const {
  if (std::string problem = CheckSettings(s); !problem.empty()) {
    error = "bad surface settings: " + problem;
    return {};
  }
  const int vertexCount = static_cast<int>(vertices_.size() / 3);
  const int triangleCount = static_cast<int>(areas_.size());
  if (triangleCount == 0) {
    error = "no geometry is marked for navigation (add a NavMeshModifier to a MeshRenderer)";
    return {};
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, which errs towards a bigger, less able
  // agent. With the default settings, 2.0 / 0.2 gives 10 cells of height, 0.4 / 0.2 gives 2 of
  // climb, and 0.5 / 0.3 rounds up to 2 of radius, which is 0.6 m.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPolygon;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(vertices_.data(), vertexCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widened before multiplying, as the product of two ints could overflow for a very large scene.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
    error = fmt::format("the geometry spans {}x{} cells of {} m; raise the cell size", cfg.width,
                        cfg.height, cfg.cs);
    return {};
  }

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = "out of memory for the voxel grid";
    return {};
  }
  // rcClearUnwalkableTriangles overwrites the areas of steep triangles, so it works on a copy and
  // areas_ stays fit for another Hash or Bake.
  std::vector<unsigned char> areas(areas_.size());
  std::transform(areas_.begin(), areas_.end(), areas.begin(), RecastArea);
  rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices_.data(), vertexCount,
                             triangles_.data(), triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, vertices_.data(), vertexCount, triangles_.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    error = "the triangles could not be rasterized";
    return {};
  }
  // The order matters: low steps are made walkable first, then the ledge and headroom filters take
  // away spans the agent cannot use, including ones just marked.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "the walkable voxels could not be gathered";
    return {};
  }
  solid.reset();
  // Obstacles carve their outline before the erosion, so the mesh keeps the agent radius from it.
  for (const Obstacle& o : obstacles_) {
    rcMarkConvexPolyArea(&ctx, o.outline.data(), static_cast<int>(o.outline.size() / 3), o.minY,
                         o.maxY, RC_NULL_AREA, *chf);
  }
  // Regions are grown from the distance field, which has to measure the ground that is left after
  // the erosion.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable regions could not be built";
    return {};
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "the region outlines could not be built";
    return {};
  }
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    error = "the polygons could not be built";
    return {};
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = "the height detail could not be built";
    return {};
  }
  if (polys->npolys == 0) {
    error = "no walkable ground is left (check the areas and the agent size)";
    return {};
  }
  for (int i = 0; i < polys->npolys; ++i) {
    const int area = polys->areas[i] - 1;  // back from Recast's numbering
    polys->areas[i] = static_cast<unsigned char>(area);
    // Query filters test this bit against an area mask, so area 2 gets flag 4.
    polys->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::copy(polys->bmin, polys->bmin + 3, params.bmin);
  std::copy(polys->bmax, polys->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = fmt::format("the mesh is too large for one tile ({} vertices, {} polygons)",
                        polys->nverts, polys->npolys);
    return {};
  }
  // Detour allocated the buffer, so it is copied out and released with dtFree rather than delete.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace rb
