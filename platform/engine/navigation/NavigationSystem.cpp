/*
 * Owns the scene's Detour mesh, query and crowd and moves the agents on them. Adding a surface
 * requests a build, which runs at the next frame start or as soon as EnsureMesh is called; it
 * takes the mesh from the cache or bakes it, and Install replaces the old one. A physics step lets
 * waiting agents join the crowd, pushes their fields, updates the crowd once and copies the
 * results to the transforms. An agent's crowdSlot_ indexes both the crowd and members_, so the
 * three must change together. Dropping the mesh keeps destinations, so agents plan again after a
 * rebuild.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"
#include "engine/core/World.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace rb {
namespace {

NavigationSystem* current = nullptr;

// Bounds the stack arrays used for paths; a longer path is cut off at this many polygons or
// corners.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxQueryNodes = 2048;
constexpr float kPlacementExtents[3] = {NavigationSystem::kPlacementReach,
                                        NavigationSystem::kPlacementReachUp,
                                        NavigationSystem::kPlacementReach};
const glm::vec4 kEdgeColor(0.2f, 0.8f, 1.0f, 1.0f);
const glm::vec4 kBorderColor(0.0f, 0.4f, 0.9f, 1.0f);
const glm::vec4 kPathColor(1.0f, 0.9f, 0.1f, 1.0f);

struct MeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// Detour's polygon flags are 16 bits wide, one bit per area: a mask of 5 admits areas 0 and 2, and
// -1 admits all 16.
unsigned short IncludeFlags(int areaMask) {
  return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// True when the agent's last corner is the path's end and lies within `distance` along the way.
bool WithinStoppingDistance(const dtCrowdAgent& ag, float distance) {
  if (distance <= 0 || ag.ncorners == 0) return false;
  // The crowd keeps just the next few corners. While the path's end is not among them, the rest of
  // the way is unknown here and the agent walks on.
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
  float along = 0;
  glm::vec3 from = ToVec(ag.npos);
  // Corners 1 m ahead and 0.5 m beyond that add up to 1.5 m, which is within a distance of 2.
  for (int i = 0; i < ag.ncorners; ++i) {
    glm::vec3 corner = ToVec(&ag.cornerVerts[i * 3]);
    along += glm::length(corner - from);
    from = corner;
  }
  return along <= distance;
}

// NaN and infinity also give the fallback, so a bad number set by game code does not reach Detour.
float Positive(float value, float fallback) {
  return std::isfinite(value) && value > 0 ? value : fallback;
}

}  // namespace

// Members are destroyed in reverse order, so the crowd and the query go before the mesh they point
// to.
struct NavigationSystem::Detour {
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
  std::unique_ptr<dtCrowd, MeshDeleter> crowd;
  std::vector<DebugLines::Line> edges;  // the mesh's polygon edges; made when first drawn

  dtQueryFilter Filter(int areaMask, const std::array<float, NavMesh::kAreaCount>& costs) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    for (int a = 0; a < NavMesh::kAreaCount; ++a) filter.setAreaCost(a, costs[a]);
    return filter;
  }
  // The polygon nearest `point` within the placement reach, and the point on it.
  dtPolyRef Nearest(const glm::vec3& point, const dtQueryFilter& filter, float* nearest) const {
    dtPolyRef ref = 0;
    const float center[3] = {point.x, point.y, point.z};
    // A search that succeeds but finds nothing leaves ref at 0, so 0 covers both cases; nearest
    // then holds no usable point.
    if (dtStatusFailed(query->findNearestPoly(center, kPlacementExtents, &filter, &ref, nearest)))
      return 0;
    return ref;
  }
};

NavigationSystem::NavigationSystem(World& world, AssetCache& assets, DebugLines& debugLines,
                                   std::filesystem::path cacheDir, SceneName sceneName)
    : world_(world),
      assets_(assets),
      debugLines_(debugLines),
      cache_(std::move(cacheDir)),
      sceneName_(std::move(sceneName)),
      detour_(std::make_unique<Detour>()) {
  areaCosts_.fill(1.0f);
  // Costs multiply the distance, so 1 m across a jump area counts as 2 m when ways are compared.
  areaCosts_[NavMesh::kJumpArea] = 2.0f;
}

NavigationSystem::~NavigationSystem() { DropMesh(); }

NavigationSystem& NavigationSystem::Current() {
  if (!current) throw std::logic_error("no Engine is running (navigation)");
  return *current;
}

bool NavigationSystem::HasCurrent() { return current != nullptr; }

// The pointer is not owned and the destructor leaves it alone, so the caller must pass null before
// the system goes away.
void NavigationSystem::SetCurrent(NavigationSystem* system) { current = system; }

bool NavigationSystem::hasMesh() const { return detour_->mesh != nullptr; }

int NavigationSystem::polygonCount() const {
  if (!detour_->mesh) return 0;
  const dtNavMesh& mesh = *detour_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

// --- Surfaces and the mesh ---

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
  if (NavMeshSurface* other = surface_.get(); other && other != &surface) {
    Log::Warning("navigation", "'{}' is a second NavMeshSurface; only '{}' is baked",
                 surface.gameObject().name(), other->gameObject().name());
    return;
  }
  surface_ = &surface;
  buildWanted_ = true;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
  // A second surface that was ignored must not take the first one's mesh with it.
  if (surface_.get() != &surface) return;
  surface_.reset();
  buildWanted_ = false;
  DropMesh();
}

// Build clears buildWanted_ even when it fails, so a scene that cannot be baked is not tried again
// by each query.
bool NavigationSystem::EnsureMesh() {
  if (buildWanted_) Build();
  return hasMesh();
}

void NavigationSystem::GatherInput(NavMeshBakeInput& input) const {
  world_.ForEachOfType<NavMeshModifier>([&](NavMeshModifier& modifier) {
    if (!modifier.enabled()) return;
    const GameObject& object = modifier.gameObject();
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    std::shared_ptr<const Mesh> mesh = renderer ? renderer->runtimeMesh() : nullptr;
    std::string error;
    if (renderer && !mesh && !renderer->meshName().empty())
      mesh = MeshLibrary::Get(assets_, renderer->meshName(), error);
    if (!mesh) {
      Log::Warning("navigation", "'{}' has a NavMeshModifier but no mesh to bake{}; left out",
                   object.name(), error.empty() ? "" : " (" + error + ")");
      return;
    }
    // Add narrows the area to a byte and Bake shifts a bit by it, so values out of range have to
    // stop here.
    if (modifier.area < 0 || modifier.area >= NavMesh::kAreaCount) {
      Log::Warning("navigation", "'{}' has NavMeshModifier area {}, not 0 to {}; left out",
                   object.name(), modifier.area, NavMesh::kAreaCount - 1);
      return;
    }
    input.Add(*mesh, object.transform().localToWorld(), modifier.area);
  });
}

bool NavigationSystem::Build() {
  buildWanted_ = false;
  NavMeshSurface* surface = surface_.get();
  if (!surface) return false;
  NavMeshBakeInput input;
  GatherInput(input);
  const NavMeshBakeSettings settings = surface->bakeSettings();
  const std::uint64_t hash = input.Hash(settings);
  const std::string scene = sceneName_();

  std::vector<unsigned char> data;
  std::string problem;
  switch (cache_.Read(scene, hash, data, problem)) {
    case NavMeshCache::Lookup::Found:
      if (Install(data)) {
        ++counters_.loadedFromCache;
        Log::Info("navigation", "loaded the mesh of '{}' from the cache ({} polygons)", scene,
                  polygonCount());
        return true;
      }
      // The file matched its checksum but Detour refused it, so it is treated like a damaged one
      // and baked anew.
      problem = "Detour does not take its data";
      [[fallthrough]];
    case NavMeshCache::Lookup::Damaged:
      Log::Warning("navigation", "the cached mesh {} is damaged ({}); baking it again",
                   cache_.FileFor(scene).string(), problem);
      break;
    case NavMeshCache::Lookup::Missing:
    case NavMeshCache::Lookup::Stale:
      break;
  }

  std::string error;
  data = input.Bake(settings, error);
  if (data.empty() || !Install(data)) {
    Log::Error("navigation", "cannot bake the mesh of '{}': {}", scene,
               error.empty() ? "Detour does not take the baked data" : error);
    // When Bake fails the previous mesh is still installed; it goes too, since it may no longer
    // match the scene.
    DropMesh();
    return false;
  }
  ++counters_.baked;
  Log::Info("navigation", "baked the mesh of '{}' ({} triangles in, {} polygons out)", scene,
            input.triangleCount(), polygonCount());
  if (cache_.enabled() && !cache_.Write(scene, hash, data, error))
    Log::Warning("navigation", "{}; the mesh is baked again next time", error);
  return true;
}

// Builds everything in locals and moves it into detour_ at the end. The old mesh is dropped first,
// so after a failure there is no mesh rather than a half-made one.
bool NavigationSystem::Install(const std::vector<unsigned char>& data) {
  DropMesh();
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it with dtFree, so it has to
  // come from dtAlloc and cannot be the caller's vector.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  if (!mesh || !copy) {
    dtFree(copy);
    return false;
  }
  std::memcpy(copy, data.data(), data.size());
  if (dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);  // not taken by a mesh that failed to start
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, MeshDeleter> query(dtAllocNavMeshQuery());
  std::unique_ptr<dtCrowd, MeshDeleter> crowd(dtAllocCrowd());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)) || !crowd ||
      !crowd->init(kMaxAgents, kMaxAgentRadius, mesh.get()))
    return false;

  // Adaptive sampling around each agent's desired velocity; the "good" preset of DetourCrowd.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoidance);

  detour_->mesh = std::move(mesh);
  detour_->query = std::move(query);
  detour_->crowd = std::move(crowd);
  filterMasks_.clear();
  // Takes slot 0 for all areas, which FilterSlot falls back on when the slots run out.
  FilterSlot(NavMesh::kAllAreas);
  return true;
}

void NavigationSystem::DropMesh() {
  // Agents keep hasDestination_, so Join can ask for their paths again on the next mesh.
  for (Ref<NavMeshAgent>& member : members_) {
    if (NavMeshAgent* agent = member.get()) agent->crowdSlot_ = -1;
  }
  members_.clear();
  // Crowd and query hold pointers to the mesh, so they go first.
  detour_->crowd.reset();
  detour_->query.reset();
  detour_->mesh.reset();
  detour_->edges.clear();
  filterMasks_.clear();
}

// --- Agents ---

int NavigationSystem::FilterSlot(int areaMask) {
  // A mask's position in filterMasks_ is its filter number in the crowd, so entries are not
  // removed while the crowd lives. Agents with equal masks share one.
  auto it = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
  if (it != filterMasks_.end()) return static_cast<int>(it - filterMasks_.begin());
  if (static_cast<int>(filterMasks_.size()) == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!reportedFilters_)
      Log::Warning("navigation", "agents use more than {} area masks; the others walk all areas",
                   DT_CROWD_MAX_QUERY_FILTER_TYPE);
    reportedFilters_ = true;
    return 0;
  }
  const int slot = static_cast<int>(filterMasks_.size());
  filterMasks_.push_back(areaMask);
  *detour_->crowd->getEditableFilter(slot) = detour_->Filter(areaMask, areaCosts_);
  return slot;
}

// Needs an agent that is in the crowd. Runs on joining and before each crowd update, which is how
// changed fields take effect.
void NavigationSystem::PushParameters(NavMeshAgent& agent) {
  dtCrowd& crowd = *detour_->crowd;
  agent.filterSlot_ = FilterSlot(agent.areaMask);
  const dtCrowdAgent* ag = crowd.getAgent(agent.crowdSlot_);
  // Stopping is done through a top speed of 0: the agent brakes by its acceleration and its path
  // stays for later.
  const bool moving = !agent.isStopped && !WithinStoppingDistance(*ag, agent.stoppingDistance);
  dtCrowdAgentParams params{};
  // The crowd was set up for kMaxAgentRadius, so larger radii are cut to it. A radius of 0.5 makes
  // the agent look 6 m around for neighbours and up to 15 m along its path for shortcuts.
  params.radius = std::min(Positive(agent.radius, 0.01f), kMaxAgentRadius);
  params.height = Positive(agent.height, 0.01f);
  params.maxAcceleration = Positive(agent.acceleration, 0.0f);
  params.maxSpeed = moving ? Positive(agent.speed, 0.0f) : 0.0f;
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = static_cast<unsigned char>(agent.filterSlot_);
  crowd.updateAgentParameters(agent.crowdSlot_, &params);
}

void NavigationSystem::Join(NavMeshAgent& agent) {
  dtCrowd& crowd = *detour_->crowd;
  const glm::vec3 p = agent.transform().position();
  const float pos[3] = {p.x, p.y, p.z};
  // Temporary sizes for addAgent; PushParameters needs the slot first and then sets the real ones.
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = 2.0f;
  // An agent too far from the mesh still gets a slot, in the invalid state; a negative result
  // means that no slot is free.
  const int slot = crowd.addAgent(pos, &params);
  if (slot < 0) {
    if (!reportedFullCrowd_)
      Log::Warning("navigation", "the crowd is full ({} agents); '{}' stands still", kMaxAgents,
                   agent.gameObject().name());
    reportedFullCrowd_ = true;
    return;
  }
  if (members_.size() <= static_cast<size_t>(slot)) members_.resize(slot + 1);
  members_[slot] = &agent;
  agent.crowdSlot_ = slot;
  PushParameters(agent);
  // Runs after PushParameters because the search uses filterSlot_. A destination is still set here
  // when the mesh was replaced under the agent; it is dropped if it cannot be requested on the new
  // one.
  if (agent.hasDestination_ && !RequestTarget(agent, agent.destination_))
    agent.hasDestination_ = false;
}

void NavigationSystem::JoinIfReady(NavMeshAgent& agent) {
  if (hasMesh() && agent.crowdSlot_ < 0) Join(agent);
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
  agent.hasDestination_ = false;
  const int slot = agent.crowdSlot_;
  agent.crowdSlot_ = -1;
  // After DropMesh the slot is -1 and there is nothing to remove. Comparing the owner keeps this
  // from removing another agent from the crowd.
  if (slot < 0 || static_cast<size_t>(slot) >= members_.size() || members_[slot].get() != &agent)
    return;
  members_[slot].reset();
  detour_->crowd->removeAgent(slot);
}

bool NavigationSystem::RequestTarget(NavMeshAgent& agent, const glm::vec3& target) {
  dtCrowd& crowd = *detour_->crowd;
  if (crowd.getAgent(agent.crowdSlot_)->state == DT_CROWDAGENT_STATE_INVALID) return false;
  float nearest[3];
  const dtPolyRef ref = detour_->Nearest(target, *crowd.getFilter(agent.filterSlot_), nearest);
  // Queues the request; the path itself is found during crowd updates. destination_ changes just
  // on success, so after a refusal it still names the old target.
  if (!ref || !crowd.requestMoveTarget(agent.crowdSlot_, ref, nearest)) return false;
  agent.destination_ = ToVec(nearest);
  return true;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
  if (!agent.isActiveAndEnabled() || !EnsureMesh()) return false;
  if (agent.crowdSlot_ < 0) Join(agent);
  if (agent.crowdSlot_ < 0) return false;
  // areaMask may have changed since the last step, and the search for the target must use the new
  // one.
  agent.filterSlot_ = FilterSlot(agent.areaMask);
  if (!RequestTarget(agent, target)) return false;
  agent.hasDestination_ = true;
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent.hasDestination_ = false;
  if (agent.crowdSlot_ >= 0) detour_->crowd->resetMoveTarget(agent.crowdSlot_);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const glm::vec3& position) {
  if (!agent.isActiveAndEnabled() || !EnsureMesh()) return false;
  float nearest[3];
  // Looked up before anything changes, so a position off the mesh leaves the agent and its path as
  // they were.
  const dtPolyRef ref =
      detour_->Nearest(position, detour_->Filter(agent.areaMask, areaCosts_), nearest);
  if (!ref) return false;
  Leave(agent);
  // Join reads the transform, so it has to be moved first. Rejoining puts the agent on the new
  // polygon without its old velocity and path.
  agent.transform().SetPosition(ToVec(nearest));
  Join(agent);
  return agent.crowdSlot_ >= 0;
}

glm::vec3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
  if (agent.crowdSlot_ < 0) return glm::vec3(0.0f);
  return ToVec(detour_->crowd->getAgent(agent.crowdSlot_)->vel);
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
  return agent.crowdSlot_ >= 0 && agent.hasDestination_ &&
         Pending(detour_->crowd->getAgent(agent.crowdSlot_)->targetState);
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
  return agent.crowdSlot_ >= 0 && agent.hasDestination_ &&
         detour_->crowd->getAgent(agent.crowdSlot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationSystem::IsOnNavMesh(const NavMeshAgent& agent) const {
  // Having a slot is not enough: an agent placed off the mesh is in the crowd but not walking.
  return agent.crowdSlot_ >= 0 &&
         detour_->crowd->getAgent(agent.crowdSlot_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavigationSystem::RemainingCorners(const NavMeshAgent& agent,
                                        std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!HasPath(agent)) return;
  const dtCrowdAgent& ag = *detour_->crowd->getAgent(agent.crowdSlot_);
  float points[kMaxPathPolygons * 3];
  int count = 0;
  // The first corner is the agent's own position. A failed search leaves count at 0 and the list
  // empty.
  detour_->query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                   ag.corridor.getPathCount(), points, nullptr, nullptr, &count,
                                   kMaxPathPolygons);
  for (int i = 0; i < count; ++i) corners.push_back(ToVec(&points[i * 3]));
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  if (PathPending(agent)) return std::numeric_limits<float>::infinity();
  std::vector<glm::vec3> corners;
  RemainingCorners(agent, corners);
  float distance = 0;
  // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7; with none or one the sum stays 0.
  for (size_t i = 1; i < corners.size(); ++i) distance += glm::length(corners[i] - corners[i - 1]);
  return distance;
}

void NavigationSystem::MoveTransform(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent& ag = *detour_->crowd->getAgent(agent.crowdSlot_);
  Transform& transform = agent.transform();
  if (agent.updatePosition) transform.SetPosition(ToVec(ag.npos));
  const glm::vec2 heading(ag.vel[0], ag.vel[2]);
  // Below 0.1 m/s the direction is mostly noise and would make a resting object twitch.
  if (!agent.updateRotation || glm::length(heading) < 0.1f) return;
  const glm::vec3 forward = transform.forward();
  const float yaw = std::atan2(forward.x, forward.z);
  const float wanted = std::atan2(heading.x, heading.y);
  // Wraps the difference to the shorter way round: from 170° to -170° it is 20°, not -340°.
  float turn = std::remainder(wanted - yaw, 2.0f * glm::pi<float>());
  const float maxTurn = glm::radians(Positive(agent.angularSpeed, 0.0f)) * dt;
  turn = std::clamp(turn, -maxTurn, maxTurn);
  // Built from the yaw alone, so any pitch or roll of the object is lost.
  transform.SetRotation(glm::angleAxis(yaw + turn, glm::vec3(0, 1, 0)));
}

void NavigationSystem::OnFrameBegin(double) {
  if (buildWanted_) Build();
}

void NavigationSystem::OnPhysicsStep(float fixedDeltaTime) {
  if (!hasMesh()) return;
  // Parameters are pushed for the agents before the one update, and transforms are written after
  // it; updating inside this loop would advance the whole crowd once per agent.
  world_.ForEachOfType<NavMeshAgent>([&](NavMeshAgent& agent) {
    if (!agent.enabled()) return;
    if (agent.crowdSlot_ < 0) Join(agent);
    if (agent.crowdSlot_ >= 0) PushParameters(agent);
  });
  detour_->crowd->update(fixedDeltaTime, nullptr);
  world_.ForEachOfType<NavMeshAgent>([&](NavMeshAgent& agent) {
    if (agent.crowdSlot_ >= 0) MoveTransform(agent, fixedDeltaTime);
  });
}

// --- Queries ---

bool NavigationSystem::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                                      int areaMask) {
  hit = NavMeshHit{};
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance) || !EnsureMesh()) return false;
  const dtQueryFilter filter = detour_->Filter(areaMask, areaCosts_);
  const float center[3] = {source.x, source.y, source.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(detour_->query->findNearestPoly(center, extents, &filter, &ref, nearest)) ||
      !ref)
    return false;
  const float distance = glm::length(ToVec(nearest) - source);
  // The search box reaches further at its corners: with a limit of 2 m, a point offset by (2,2,2)
  // is 3.46 m away and must be refused.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  detour_->mesh->getPolyArea(ref, &area);
  // The area is returned as a mask bit, so area 2 reads as 4.
  hit = NavMeshHit{ToVec(nearest), distance, 1 << area, true};
  return true;
}

bool NavigationSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask,
                                     NavMeshPath& path) {
  path = NavMeshPath{};
  if (!EnsureMesh()) return false;
  const dtQueryFilter filter = detour_->Filter(areaMask, areaCosts_);
  float start[3], end[3];
  const dtPolyRef startRef = detour_->Nearest(from, filter, start);
  const dtPolyRef endRef = detour_->Nearest(to, filter, end);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPathPolygons];
  int polyCount = 0;
  detour_->query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount,
                           kMaxPathPolygons);
  if (polyCount == 0) return false;
  // Detour gives the way to the polygon it found closest to the goal when the goal is out of
  // reach, so a different last polygon means a partial path.
  const bool complete = polys[polyCount - 1] == endRef;
  // The end point is pulled onto that last polygon, because the corners must end inside the
  // polygons found.
  if (!complete) detour_->query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
  float points[kMaxPathPolygons * 3];
  int count = 0;
  detour_->query->findStraightPath(start, end, polys, polyCount, points, nullptr, nullptr, &count,
                                   kMaxPathPolygons);
  for (int i = 0; i < count; ++i) path.corners.push_back(ToVec(&points[i * 3]));
  path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  return true;
}

void NavigationSystem::SetAreaCost(int area, float cost) {
  // The path search estimates the rest of the way by straight distance; a cost below 1 would make
  // that estimate too high, and cheaper ways could be missed. NaN fails the negated test.
  if (area < 0 || area >= NavMesh::kAreaCount || area == NavMesh::kNotWalkableArea ||
      !(cost >= 1.0f) || !std::isfinite(cost)) {
    Log::Warning("navigation", "area cost {} for area {} ignored (areas 0 and 2 to {}, cost >= 1)",
                 cost, area, NavMesh::kAreaCount - 1);
    return;
  }
  areaCosts_[area] = cost;
  if (!detour_->crowd) return;
  for (size_t slot = 0; slot < filterMasks_.size(); ++slot)
    detour_->crowd->getEditableFilter(static_cast<int>(slot))->setAreaCost(area, cost);
}

float NavigationSystem::AreaCost(int area) const {
  return area >= 0 && area < NavMesh::kAreaCount ? areaCosts_[area] : 0.0f;
}

// --- Debug lines ---

void NavigationSystem::OnAfterLateUpdate(float) {
  if (hasMesh() && debugLines_.IsShown(DebugLines::Layer::Navigation)) AddDebugLines();
}

void NavigationSystem::AddDebugLines() {
  const dtNavMesh& mesh = *detour_->mesh;
  std::vector<DebugLines::Line>& edges = detour_->edges;
  const glm::vec3 lift(0, 0.05f, 0);  // above the ground it lies on
  // Made once per mesh; DropMesh empties the list so that a new mesh is traced again.
  if (edges.empty()) {
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
      const dtMeshTile* tile = mesh.getTile(t);
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < poly.vertCount; ++j) {
          // A value of 0 means a border, and an inner value is the neighbour's number plus one.
          // For polygon 5 the value 3 names polygon 2, which has drawn the edge already; polygon 2
          // sees the value 6 and draws it.
          const unsigned short neighbour = poly.neis[j];
          // Each inner edge once (from its lower-numbered polygon); every border edge.
          if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && neighbour - 1 < p) continue;
          const float* a = &tile->verts[poly.verts[j] * 3];
          const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
          edges.push_back(
              {ToVec(a) + lift, ToVec(b) + lift, neighbour == 0 ? kBorderColor : kEdgeColor});
        }
      }
    }
  }
  for (const DebugLines::Line& edge : edges) debugLines_.Add(edge.from, edge.to, edge.color);
  for (const Ref<NavMeshAgent>& member : members_) {
    const NavMeshAgent* agent = member.get();
    if (!agent) continue;
    // Traced anew each time, since the paths change as the agents walk.
    RemainingCorners(*agent, scratchCorners_);
    for (size_t i = 1; i < scratchCorners_.size(); ++i)
      debugLines_.Add(scratchCorners_[i - 1] + lift, scratchCorners_[i] + lift, kPathColor);
  }
}

}  // namespace rb
