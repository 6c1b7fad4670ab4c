/*
 * Vets the raw bytes of a baked mesh tile and answers with a reason for refusal, or an empty
 * string when none is found. The size is tested against the header first, then the header's counts
 * and bounds, and only then the arrays behind it. That order matters: the array pass reads
 * wherever the counts point, which is within the buffer only once the header pass has matched them
 * to the size. The first problem found ends the check.
 */
#include "engine/navigation/NavMeshTileCheck.h"

#include <DetourNavMesh.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>

namespace rb {
namespace {

// Rounds up to a multiple of four, as Detour does for each array: 13 becomes 16, and 16 stays 16.
std::int64_t Align4(std::int64_t bytes) { return (bytes + 3) & ~std::int64_t{3}; }

// Copies the item `index` of an array starting at `offset` (the tile's bytes need not be aligned
// for T).
template <class T>
T Item(const unsigned char* data, std::int64_t offset, std::int64_t index) {
  T item;
  std::memcpy(&item, data + offset + index * static_cast<std::int64_t>(sizeof(T)), sizeof(T));
  return item;
}

// Rejects infinities as well as NaN, so later comparisons of these values are meaningful.
bool Finite(const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Where each of the tile's arrays starts, in the order Detour lays them out after the header.
struct Layout {
  // Byte offsets from the start of the tile; `end` is one past the last array, so it is also the
  // size the counts call for.
  std::int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

// Sums in 64 bits, so large 32-bit counts cannot wrap round to a total that happens to fit. The
// counts must not be negative, which HeaderProblem makes sure of before calling this.
Layout LayoutOf(const dtMeshHeader& h) {
  Layout l{};
  l.verts = Align4(sizeof(dtMeshHeader));
  l.polys = l.verts + Align4(std::int64_t{12} * h.vertCount);
  l.links = l.polys + Align4(static_cast<std::int64_t>(sizeof(dtPoly)) * h.polyCount);
  l.detailMeshes = l.links + Align4(static_cast<std::int64_t>(sizeof(dtLink)) * h.maxLinkCount);
  l.detailVerts =
      l.detailMeshes + Align4(static_cast<std::int64_t>(sizeof(dtPolyDetail)) * h.detailMeshCount);
  l.detailTris = l.detailVerts + Align4(std::int64_t{12} * h.detailVertCount);
  l.bvTree = l.detailTris + Align4(std::int64_t{4} * h.detailTriCount);
  l.offMesh = l.bvTree + Align4(static_cast<std::int64_t>(sizeof(dtBVNode)) * h.bvNodeCount);
  l.end = l.offMesh +
          Align4(static_cast<std::int64_t>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
  return l;
}

std::string HeaderProblem(const dtMeshHeader& h, std::size_t size) {
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    return "its tile is not a Detour tile of this version";
  }
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // Must come before the layout: a negative count would pull later offsets back and could still
  // add up to the right size.
  for (const int count : counts) {
    if (count < 0) return fmt::format("its tile has a count of {}", count);
  }
  if (h.polyCount == 0 || h.vertCount < 3) {
    return fmt::format("its tile has {} polygons over {} vertices", h.polyCount, h.vertCount);
  }
  // Detour chains the links into a free list and ends it at the last one, so there must be at
  // least one.
  if (h.maxLinkCount == 0) return "its tile has no room for links";
  if (h.offMeshConCount != 0) return "its tile has off-mesh connections, which no bake makes";
  if (h.detailMeshCount != h.polyCount) {
    return fmt::format("its tile has {} detail meshes for {} polygons", h.detailMeshCount,
                       h.polyCount);
  }
  // Zero nodes means a tile without a search tree, which Detour handles by scanning the polygons.
  if (h.bvNodeCount != 0 && h.bvNodeCount != 2 * h.polyCount) {
    return fmt::format("its tile has {} tree nodes for {} polygons", h.bvNodeCount, h.polyCount);
  }
  const Layout layout = LayoutOf(h);
  // An exact match puts each array inside the buffer, which PolygonProblem relies on.
  if (layout.end != static_cast<std::int64_t>(size)) {
    return fmt::format("its tile's counts need {} bytes where it has {}", layout.end, size);
  }
  const float agent[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
  // A flat mesh is allowed, so the lowest and highest y may be equal, while x and z need some
  // extent.
  if (!Finite(agent, 4) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || h.bvQuantFactor <= 0 ||
      !(h.bmin[0] < h.bmax[0]) || !(h.bmin[1] <= h.bmax[1]) || !(h.bmin[2] < h.bmax[2])) {
    return "its tile's bounds are not a box";
  }
  return "";
}

std::string PolygonProblem(const unsigned char* data, const dtMeshHeader& h, const Layout& l) {
  for (int v = 0; v < h.vertCount; ++v) {
    const auto point = Item<std::array<float, 3>>(data, l.verts, v);
    if (!Finite(point.data(), 3)) return fmt::format("vertex {} is not a number", v);
  }
  for (int v = 0; v < h.detailVertCount; ++v) {
    const auto point = Item<std::array<float, 3>>(data, l.detailVerts, v);
    if (!Finite(point.data(), 3)) return fmt::format("detail vertex {} is not a number", v);
  }
  for (int p = 0; p < h.polyCount; ++p) {
    const auto poly = Item<dtPoly>(data, l.polys, p);
    // The corner count is bounded first because the loop below uses it to index the fixed-size
    // arrays in dtPoly.
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 ||
        poly.vertCount > DT_VERTS_PER_POLYGON) {
      return fmt::format("polygon {} has {} corners", p, poly.vertCount);
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) {
        return fmt::format("polygon {} uses vertex {} of {}", p, poly.verts[j], h.vertCount);
      }
      const unsigned short neighbour = poly.neis[j];
      // Neighbours are stored one-based, with 0 for an open edge, so polyCount itself is valid:
      // with 8 polygons, 8 means polygon 7. Edges flagged DT_EXT_LINK lead out of the tile and
      // hold no polygon number.
      if (!(neighbour & DT_EXT_LINK) && neighbour > h.polyCount) {
        return fmt::format("polygon {} borders polygon {} of {}", p, neighbour - 1, h.polyCount);
      }
    }
    const auto detail = Item<dtPolyDetail>(data, l.detailMeshes, p);
    // Widened to 64 bits so that a huge base plus its count cannot wrap back into range.
    if (std::int64_t{detail.vertBase} + detail.vertCount > h.detailVertCount ||
        std::int64_t{detail.triBase} + detail.triCount > h.detailTriCount) {
      return fmt::format("the detail of polygon {} lies outside its arrays", p);
    }
    for (int t = 0; t < detail.triCount; ++t) {
      const auto corners =
          Item<std::array<unsigned char, 4>>(data, l.detailTris, std::int64_t{detail.triBase} + t);
      for (int c = 0; c < 3; ++c) {
        // Corner numbers run through the polygon's own corners, then its detail vertices: 4
        // corners and 2 detail vertices allow 0 to 5. The fourth byte holds edge flags and is not
        // an index.
        if (corners[c] >= poly.vertCount + detail.vertCount) {
          return fmt::format("a detail triangle of polygon {} uses corner {} of {}", p, corners[c],
                             poly.vertCount + detail.vertCount);
        }
      }
    }
  }
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const auto node = Item<dtBVNode>(data, l.bvTree, n);
    // A leaf names a polygon; any other node says how many nodes to skip.
    const bool sound =
        node.i >= 0 ? node.i < h.polyCount : std::int64_t{n} - node.i <= h.bvNodeCount;
    // With 6 nodes, node 2 holding -3 skips to 5, and -4 skips to 6, the end of the tree; -5 is
    // refused. A skip always goes forward.
    if (!sound) return fmt::format("tree node {} points at {}", n, node.i);
  }
  return "";
}

}  // namespace

std::string NavMeshTileProblem(const unsigned char* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) {
    return fmt::format("its tile of {} bytes is shorter than a tile header", size);
  }
  dtMeshHeader header;
  // Copied out because `data` may not be aligned for a header.
  std::memcpy(&header, data, sizeof header);
  if (std::string problem = HeaderProblem(header, size); !problem.empty()) return problem;
  return PolygonProblem(data, header, LayoutOf(header));
}

}  // namespace rb
