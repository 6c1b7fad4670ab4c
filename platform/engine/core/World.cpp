#include "engine/core/World.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace rb {
namespace {

Behaviour* AsBehaviour(Component& c) {
  return c.Is<Behaviour>() ? static_cast<Behaviour*>(&c) : nullptr;
}

constexpr size_t kNoSlot = static_cast<size_t>(-1);
// How many places ahead of the behaviour called a pass over a hook list fetches one.
constexpr size_t kHookPrefetch = 8;

}  // namespace

World::World(Scheduler& scheduler, const TimeState& time, const TypeRegistry& registry)
    : scheduler_(scheduler), time_(time), registry_(registry) {}

World::~World() {
  // Whatever DestroyAll left (nothing, normally) goes without hooks.
  for (HookList& list : hooks_) list.behaviours.clear();
  while (!objects_.empty()) objects_.pop_back();
}

void World::TearDownRoots(bool keepPersistent) {
  // A scene being started in parts goes with the rest; the hooks it has not run yet never will.
  if (slicedStart_) EndSlicedStart();
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : Roots()) {
    if (!keepPersistent || root->scene() != kPersistentScene) roots.emplace_back(root);
  }
  const bool wasTearingDown = std::exchange(tearingDown_, true);
  for (auto& ref : roots) {
    if (GameObject* go = ref.get()) DestroyImmediate(*go);
  }
  tearingDown_ = wasTearingDown;
}

void World::DestroyAll() { TearDownRoots(false); }

void World::UnloadScenes() { TearDownRoots(true); }

GameObject& World::Create(std::string name, int scene, bool staged) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene)));
  GameObject& go = *objects_.back();
  go.worldSlot_ = objects_.size() - 1;
  go.creationOrder_ = objectsCreated_++;
  go.lifecycleStarted_ = !staged;
  go.activeInHierarchy_ = !staged;
  HierarchyChanged();
  Transform& transform = go.transform();
  transform.classId_ = ComponentTypes::ClassOf(typeid(Transform));
  AddToTypeLists(transform);
  return go;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  GameObject& go = Create(std::move(name), currentScene_, false);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

GameObject& World::CreateStaged(std::string name, int scene) {
  return Create(std::move(name), scene, true);
}

void World::OnComponentAttached(GameObject& owner, Component& component) {
  component.classId_ = ComponentTypes::ClassOf(typeid(component));
  AddToTypeLists(component);
  Behaviour* b = AsBehaviour(component);
  if (!b || !owner.lifecycleStarted_) return;  // a staged object's join the hooks when it starts
  AddToHooks(*b);
  if (owner.activeInHierarchy_) {
    Ref<Behaviour> ref(b);
    b->awoken_ = true;
    b->Awake();
    if (ref && b->enabled_ && owner.activeInHierarchy_) ActivateBehaviour(*b);
  }
}

void World::StartLifecycle(const std::vector<GameObject*>& staged) {
  const std::vector<std::size_t> order = MarkStaged(staged);
  RunActivationHooks(order, 0, order.size());
}

std::vector<std::size_t> World::MarkStaged(const std::vector<GameObject*>& staged) {
  // Every object is live before any hook runs, so Awake may reach any other object. Their
  // behaviours join the per-frame hooks now, in the order they were attached (object by object),
  // so that the update loops of the frames a background load builds in pass none of them.
  HierarchyChanged();
  for (GameObject* go : staged) {
    go->lifecycleStarted_ = true;
    go->activeInHierarchy_ = false;
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
      if (Behaviour* b = AsBehaviour(*go->components_[i])) AddToHooks(*b);
    }
  }
  // Mark every staged subtree active before the first hook runs, so that an Awake can find
  // objects that come later in the file. A subtree's top is a root, or an object hung under an
  // active parent; an object under a staged parent is marked with its parent's subtree (or is
  // already, when the parent came first), and one under an inactive parent stays inactive. No
  // hook runs until every object is marked, so none can go meanwhile.
  std::vector<std::size_t> order;
  order.reserve(staged.size());
  pendingStarts_.reserve(pendingStarts_.size() + staged.size());
  for (GameObject* go : staged) {
    // Marked already with its parent's subtree: nothing more to do, and its transform and its
    // parent's stay untouched.
    if (go->activeInHierarchy_) continue;
    Transform* parent = go->transform().parent();
    if (!parent || parent->gameObject().activeInHierarchy_) MarkActive(*go, order);
  }
  return order;
}

void World::BeginSlicedStart(const std::vector<GameObject*>& staged) {
  if (slicedStart_) EndSlicedStart();
  ++slicedStarts_;
  slicedStart_ = SlicedStart{};
  for (int hook = 0; hook < kHookCount; ++hook)
    heldHookBegin_[hook] = hooks_[hook].behaviours.size();
  slicedStart_->order = MarkStaged(staged);
  for (int hook = 0; hook < kHookCount; ++hook) heldHookEnd_[hook] = hooks_[hook].behaviours.size();
  // The slots held stay where they are until the last part has run.
  ++activations_;
}

bool World::ContinueSlicedStart(std::size_t count) {
  if (!slicedStart_) return true;
  // The order is held here while the hooks run: one of them may unload the scenes, which ends
  // the sliced start.
  std::vector<std::size_t> order = std::move(slicedStart_->order);
  const std::size_t begin = slicedStart_->next;
  const std::size_t end = std::min(order.size(), begin + count);
  slicedStart_->next = end;
  const std::uint64_t generation = slicedStarts_;
  const std::size_t startsBefore = pendingStarts_.size();
  RunActivationHooks(order, begin, end);
  if (!slicedStart_ || slicedStarts_ != generation) return true;
  slicedStart_->order = std::move(order);
  std::move(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(startsBefore),
            pendingStarts_.end(), std::back_inserter(slicedStart_->heldStarts));
  pendingStarts_.resize(startsBefore);
  return slicedStart_->next == slicedStart_->order.size();
}

bool World::ContinueHeldStarts(std::size_t count) {
  if (!slicedStart_) return true;
  if (slicedStart_->next < slicedStart_->order.size()) return false;  // not all awake yet
  // Held here while the Starts run: one of them may unload the scenes, which ends the sliced
  // start.
  std::vector<Ref<Behaviour>> starts = std::move(slicedStart_->heldStarts);
  const std::size_t begin = slicedStart_->nextStart;
  const std::size_t end = std::min(starts.size(), begin + count);
  slicedStart_->nextStart = end;
  const std::uint64_t generation = slicedStarts_;
  const std::size_t pendingBefore = pendingStarts_.size();
  updatesHeldFor_ = generation;
  scheduler_.HoldNewWaits(true);
  for (std::size_t k = begin; k < end; ++k) {
    Behaviour* b = starts[k].get();
    if (!b || b->started_ || b->destroyQueued_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->startedIn_ = generation;
    b->Start();
  }
  scheduler_.HoldNewWaits(false);
  if (!slicedStart_ || slicedStarts_ != generation) {
    // A Start ended it (the scenes were unloaded): the Starts not reached are due as usual.
    std::move(starts.begin() + static_cast<std::ptrdiff_t>(end), starts.end(),
              std::back_inserter(pendingStarts_));
    return true;
  }
  slicedStart_->heldStarts = std::move(starts);
  std::move(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(pendingBefore),
            pendingStarts_.end(), std::back_inserter(slicedStart_->laterStarts));
  pendingStarts_.resize(pendingBefore);
  return end == slicedStart_->heldStarts.size();
}

void World::BeginSlicedStartUpdates() {
  if (slicedStart_) ReleaseHeldUpdates();
}

void World::ReleaseHeldUpdates() {
  updatesHeldFor_ = static_cast<std::uint64_t>(-1);
  for (int hook = 0; hook < kHookCount; ++hook) heldHookBegin_[hook] = heldHookEnd_[hook] = 0;
  scheduler_.ReleaseHeld();
}

void World::FinishSlicedStart() {
  if (slicedStart_) EndSlicedStart();
}

void World::EndSlicedStart() {
  SlicedStart& s = *slicedStart_;
  // While ContinueHeldStarts runs the held Starts are its own, and it hands on what is left.
  const std::size_t run = std::min(s.nextStart, s.heldStarts.size());
  std::move(s.heldStarts.begin() + static_cast<std::ptrdiff_t>(run), s.heldStarts.end(),
            std::back_inserter(pendingStarts_));
  std::move(s.laterStarts.begin(), s.laterStarts.end(), std::back_inserter(pendingStarts_));
  slicedStart_.reset();
  ReleaseHeldUpdates();
  --activations_;
}

void World::MarkActive(GameObject& root, std::vector<std::size_t>& order) {
  HierarchyChanged();
  root.transform().VisitHierarchy([&](Transform& t) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf_ || go.activeInHierarchy_ || !go.lifecycleStarted_) return false;
    go.activeInHierarchy_ = true;
    order.push_back(go.worldSlot_);
    // The walk goes into the children next: start fetching their transforms now, so that their
    // cache misses overlap instead of following one another.
    for (const Transform* child : t.children_) __builtin_prefetch(child);
    return true;
  });
}

void World::RunActivationHooks(const std::vector<std::size_t>& order, std::size_t begin,
                               std::size_t end) {
  // Objects are held by their world slot, which reads empty once the object is erased (the slots
  // are not compacted meanwhile). Behaviours are held by plain pointers, checked against the
  // count of frees: while nothing was freed they are valid, else one still attached to its
  // object is (a component freed and another made at its address on the same object ran its
  // hooks as it attached, so the checks below skip it). So no weak reference is taken per object.
  ++activations_;
  std::vector<Behaviour*> behaviours;
  for (std::size_t k = begin; k < end; ++k) {
    PrefetchActivation(order, k);
    const std::size_t slot = order[k];
    GameObject* go = objects_[slot].get();
    if (!go) continue;
    behaviours.clear();
    // The first component is the transform, which is no behaviour.
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
      if (Behaviour* b = AsBehaviour(*go->components_[i])) behaviours.push_back(b);
    }
    const std::uint64_t freesBefore = frees_;
    auto attached = [&](Behaviour* b) {
      if (frees_ == freesBefore) return true;
      go = objects_[slot].get();
      if (!go) return false;
      const auto& list = go->components_;
      return std::any_of(list.begin(), list.end(), [b](auto& c) { return c.get() == b; });
    };
    for (Behaviour* b : behaviours) {
      if (!attached(b) || !go->activeInHierarchy_ || b->destroyQueued_) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
      if (attached(b) && b->enabled_ && go->activeInHierarchy_) ActivateBehaviour(*b);
    }
  }
  --activations_;
}

void World::PrefetchActivation(const std::vector<std::size_t>& order, std::size_t k) const {
  // The objects of a big scene lie all over the heap. Each is reached through its object, its
  // component list and then its components, so each of those is fetched a few objects before
  // the hooks reach it, when the step before it has arrived.
  auto ahead = [&](std::size_t distance) -> const GameObject* {
    return k + distance < order.size() ? objects_[order[k + distance]].get() : nullptr;
  };
  if (const GameObject* go = ahead(12)) __builtin_prefetch(&go->components_);
  if (const GameObject* go = ahead(8)) __builtin_prefetch(go->components_.data());
  if (const GameObject* go = ahead(4)) {
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
      __builtin_prefetch(go->components_[i].get());
    }
  }
  if (const GameObject* go = ahead(2)) {
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
      __builtin_prefetch(go->components_[i]->liveness().get());
    }
  }
}

void World::Activate(GameObject& root) {
  // Mark the whole subtree first, then run hooks parent first, so that a hook sees a consistent
  // hierarchy.
  std::vector<std::size_t> order;
  MarkActive(root, order);
  RunActivationHooks(order, 0, order.size());
}

void World::Deactivate(GameObject& root) {
  HierarchyChanged();
  std::vector<Ref<GameObject>> order;
  root.transform().VisitHierarchy([&](Transform& t) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy_) return false;
    go.activeInHierarchy_ = false;
    order.emplace_back(&go);
    return true;
  });
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& ref : order) {
    GameObject* go = ref.get();
    if (!go) continue;
    scheduler_.StopOwnedBy(*go);
    behaviours.clear();
    for (auto& c : go->components_) {
      if (Behaviour* b = AsBehaviour(*c)) behaviours.emplace_back(b);
    }
    for (auto& bref : behaviours) {
      if (Behaviour* b = bref.get()) DeactivateBehaviour(*b);
    }
  }
}

void World::ActivateBehaviour(Behaviour& b) {
  if (b.enableNotified_) return;
  b.enableNotified_ = true;
  if (!b.started_) pendingStarts_.emplace_back(&b);
  b.OnEnable();
}

void World::DeactivateBehaviour(Behaviour& b) {
  if (!b.enableNotified_) return;
  b.enableNotified_ = false;
  b.OnDisable();
}

void World::RunPendingStarts() {
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& ref : pending) {
    Behaviour* b = ref.get();
    if (!b || b->started_ || b->destroyQueued_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
}

template <class Call>
void World::RunHook(Hook hook, Call call) {
  // Behaviours attached during the loop wait for the next frame.
  const std::vector<Behaviour*>& list = hooks_[hook].behaviours;
  const size_t n = list.size();
  const auto bit = static_cast<std::uint8_t>(1u << hook);
  // A scene being started in parts has no updates yet: its behaviours' places are skipped.
  const size_t heldBegin = heldHookBegin_[hook], heldEnd = heldHookEnd_[hook];
  for (size_t i = 0; i < n; ++i) {
    if (i == heldBegin && heldEnd > heldBegin) {
      i = heldEnd - 1;
      continue;
    }
    // The behaviours lie all over the heap: each is fetched a few places before its visit, so
    // the misses of a long list overlap instead of following one another.
    if (i + kHookPrefetch < n) __builtin_prefetch(list[i + kHookPrefetch]);
    Behaviour* b = list[i];
    if (!b) continue;
    if (b->classId_ < droppedHooks_.size() && (droppedHooks_[b->classId_] & bit)) {
      // Attached before its class was found to lack this hook (a scene's many objects of one
      // class, the first of them called this frame, or switched off since): it leaves the list
      // now without a call, so objects that stay off (closed panels) cost no frame a visit.
      DropHook(*b, hook);
    } else if (b->started_ && b->enableNotified_ && b->startedIn_ != updatesHeldFor_) {
      call(*b);
    }
  }
}

void World::RunFixedUpdate() {
  RunHook(kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunUpdate() {
  RunHook(kUpdate, [](Behaviour& b) { b.Update(); });
}

void World::RunLateUpdate() {
  RunHook(kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

void World::AddToHooks(Behaviour& b) {
  std::uint8_t dropped =
      b.classId_ < droppedHooks_.size() ? droppedHooks_[b.classId_] : std::uint8_t{0};
  if (const TypeInfo* type = b.type()) dropped |= type->hooksLacked;
  for (int hook = 0; hook < kHookCount; ++hook) {
    if (dropped & (1u << hook)) continue;
    b.hookSlots_[hook] = hooks_[hook].behaviours.size();
    hooks_[hook].behaviours.push_back(&b);
  }
}

void World::DropHook(Behaviour& b, Hook hook) {
  if (droppedHooks_.size() <= b.classId_) droppedHooks_.resize(b.classId_ + 1, 0);
  droppedHooks_[b.classId_] |= static_cast<std::uint8_t>(1u << hook);
  HookList& list = hooks_[hook];
  size_t& slot = b.hookSlots_[hook];
  if (slot < list.behaviours.size() && list.behaviours[slot] == &b) {
    list.behaviours[slot] = nullptr;
    ++list.holes;
  }
  slot = kNoSlot;
}

const World::TypeList& World::ListFor(ComponentTypes::Id type) const {
  if (typeLists_.size() <= type) typeLists_.resize(type + 1);
  std::unique_ptr<TypeList>& list = typeLists_[type];
  if (list) return *list;
  list = std::make_unique<TypeList>();
  list->type = type;
  for (auto& go : objects_) {
    if (!go) continue;
    for (auto& c : go->components_) {
      if (ComponentTypes::Is(*c, c->classId_, type))
        list->entries.push_back({c.get(), go->creationOrder_});
    }
  }
  allTypeLists_.push_back(list.get());
  return *list;
}

void World::AddToTypeLists(Component& component) {
  const std::uint64_t object = component.gameObject().creationOrder_;
  for (TypeList* list : allTypeLists_) {
    if (!ComponentTypes::Is(component, component.classId_, list->type)) continue;
    auto& entries = list->entries;
    // Nearly always the newest object: the end. A component added to an older object goes
    // after that object's other entries.
    auto at = entries.empty() || entries.back().object <= object
                  ? entries.end()
                  : std::upper_bound(
                        entries.begin(), entries.end(), object,
                        [](std::uint64_t o, const TypeList::Entry& e) { return o < e.object; });
    entries.insert(at, {&component, object});
  }
}

void World::RemoveFromTypeLists(Component& component) {
  const std::uint64_t object = component.gameObject().creationOrder_;
  for (TypeList* list : allTypeLists_) {
    if (!ComponentTypes::Is(component, component.classId_, list->type)) continue;
    auto& entries = list->entries;
    auto it =
        std::lower_bound(entries.begin(), entries.end(), object,
                         [](const TypeList::Entry& e, std::uint64_t o) { return e.object < o; });
    bool found = false;
    for (; it != entries.end() && it->object == object; ++it) {
      if (it->component != &component) continue;
      it->component = nullptr;
      ++list->holes;
      found = true;
      break;
    }
    RB_ASSERT(found, "a component is missing from the list of a type it is");
  }
}

void World::Destroy(GameObject& object, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({&object, time_.gameTime + delay});
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  HierarchyChanged();
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyQueued_ || &component == &component.gameObject().transform()) return;
  component.destroyQueued_ = true;
  HierarchyChanged();
  componentDestroyQueue_.emplace_back(&component);
}

void World::RunTeardownHooks(Component& component) {
  if (Behaviour* b = AsBehaviour(component)) {
    Ref<Behaviour> ref(b);
    DeactivateBehaviour(*b);
    if (ref && b->awoken_) b->OnDestroy();
    if (ref) {
      scheduler_.StopAll(*b);
      scheduler_.CancelInvokes(*b);
    }
  }
}

void World::RunTeardownHooks(GameObject& top) {
  // Depth first, parents before children. An object's children are the ones it has once its own
  // hooks ran; the hooks may destroy or move any object, so everything is held by Ref.
  std::vector<Ref<GameObject>> pending{Ref<GameObject>(&top)};
  std::vector<Ref<Component>> components;
  while (!pending.empty()) {
    GameObject* object = pending.back().get();
    pending.pop_back();
    if (!object) continue;
    Ref<GameObject> ref(object);
    object->activeInHierarchy_ = false;
    HierarchyChanged();
    scheduler_.StopOwnedBy(*object);
    components.clear();
    for (auto& c : object->components_) components.emplace_back(c.get());
    for (auto& c : components) {
      if (Component* comp = c.get()) RunTeardownHooks(*comp);
    }
    if (!ref) continue;
    const std::span<Transform* const> children = object->transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.emplace_back(&(*child)->gameObject());
  }
}

void World::RemoveFromUpdates(Behaviour& b) {
  for (int hook = 0; hook < kHookCount; ++hook) {
    HookList& list = hooks_[hook];
    size_t& slot = b.hookSlots_[hook];
    RB_ASSERT(slot == kNoSlot || (slot < list.behaviours.size() && list.behaviours[slot] == &b),
              "a behaviour's update slot holds another behaviour");
    if (slot != kNoSlot) {
      list.behaviours[slot] = nullptr;
      ++list.holes;
    }
    slot = kNoSlot;
  }
}

void World::Forget(Component& component) {
  RemoveFromTypeLists(component);
  if (Behaviour* b = AsBehaviour(component)) RemoveFromUpdates(*b);
}

void World::Erase(GameObject& object) {
  HierarchyChanged();
  // Children first, the last child first, so that each erase detaches a leaf.
  Transform* top = &object.transform();
  Transform* t = top;
  while (true) {
    while (t->childCount() > 0) t = t->GetChild(t->childCount() - 1);
    Transform* parent = t->parent();
    GameObject& leaf = t->gameObject();
    leaf.transform().DetachFromParent();
    for (auto& c : leaf.components_) Forget(*c);
    RB_ASSERT(leaf.worldSlot_ < objects_.size() && objects_[leaf.worldSlot_].get() == &leaf,
              "an object's world slot holds another object");
    std::unique_ptr<GameObject> doomed = std::move(objects_[leaf.worldSlot_]);
    ++objectHoles_;
    ++frees_;
    if (t == top) return;
    t = parent;
  }
}

void World::DestroyImmediate(GameObject& object) {
  Ref<GameObject> ref(&object);
  object.destroyQueued_ = true;
  HierarchyChanged();
  RunTeardownHooks(object);
  if (ref) Erase(object);
}

void World::DestroyImmediate(Component& component) {
  if (&component == &component.gameObject().transform()) return;
  Ref<Component> ref(&component);
  component.destroyQueued_ = true;
  HierarchyChanged();
  RunTeardownHooks(component);
  if (!ref) return;
  Forget(component);
  auto& list = component.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    list.erase(it);
    ++frees_;
  }
}

void World::FlushDestroys() {
  for (auto& d : delayedDestroys_) {
    if (d.object && time_.gameTime + 1e-6 >= d.dueTime) Destroy(*d.object);
  }
  std::erase_if(delayedDestroys_, [&](auto& d) { return !d.object || d.object->destroyQueued_; });
  // Hooks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : components) {
      if (Component* comp = c.get()) DestroyImmediate(*comp);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objects) {
      if (GameObject* go = o.get()) DestroyImmediate(*go);
    }
  }
  CompactSlots();
}

void World::CompactSlots() {
  for (int hook = 0; hook < kHookCount; ++hook) {
    HookList& list = hooks_[hook];
    if (list.holes <= 64 || list.holes * 2 <= list.behaviours.size()) continue;
    if (heldHookEnd_[hook] > heldHookBegin_[hook]) continue;  // a held range keeps its places
    [[maybe_unused]] const size_t before = list.behaviours.size();
    std::erase(list.behaviours, nullptr);
    RB_ASSERT(before - list.behaviours.size() == list.holes,
              "an update list's hole count does not match its empty slots");
    for (size_t i = 0; i < list.behaviours.size(); ++i) list.behaviours[i]->hookSlots_[hook] = i;
    list.holes = 0;
  }
  for (TypeList* list : allTypeLists_) {
    if (list->holes <= 64 || list->holes * 2 <= list->entries.size()) continue;
    std::erase_if(list->entries, [](const TypeList::Entry& e) { return !e.component; });
    list->holes = 0;
  }
  // A running activation holds objects by their slots.
  if (activations_ == 0 && objectHoles_ > 64 && objectHoles_ * 2 > objects_.size()) {
    [[maybe_unused]] const size_t before = objects_.size();
    std::erase(objects_, nullptr);
    RB_ASSERT(before - objects_.size() == objectHoles_,
              "the world's hole count does not match its empty object slots");
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
    objectHoles_ = 0;
  }
}

void World::SetSceneOfHierarchy(GameObject& object, int scene) {
  object.transform().VisitHierarchy([scene](Transform& t) {
    t.gameObject().scene_ = scene;
    return true;
  });
}

void World::DontDestroyOnLoad(GameObject& object) {
  SetSceneOfHierarchy(object.transform().root().gameObject(), kPersistentScene);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& go : objects_) {
    if (go && go->tag_ == tag && go->activeInHierarchy_ && !go->destroyQueued_) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_) {
    if (go && go->tag_ == tag && go->activeInHierarchy_ && !go->destroyQueued_)
      out.push_back(go.get());
  }
  return out;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  for (auto& go : objects_) {
    // The flag first: a staged object (a whole scene, while it loads) needs no look at its
    // transform.
    if (go && go->lifecycleStarted_ && !go->transform().parent()) roots.push_back(go.get());
  }
  return roots;
}

int World::RootIndexOf(const GameObject& object) const {
  auto roots = Roots();
  auto it = std::find(roots.begin(), roots.end(), &object);
  return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

GameObject* World::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->destroyQueued_ || root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace rb
