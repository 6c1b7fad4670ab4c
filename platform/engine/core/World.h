#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace rb {

class Behaviour;
class Scheduler;
struct TimeState;
class TypeRegistry;

/// Owns every game object, runs their hooks and applies destruction at the end of the frame.
class World {
 public:
  /// The scene number of objects kept alive across scene loads.
  static constexpr int kPersistentScene = -1;

  World(Scheduler& scheduler, const TimeState& time, const TypeRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Creates an active object (in the current scene) whose components run their hooks at once.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// Creates an object whose hooks are held back until StartLifecycle; for scene and template
  /// building, so that every field is set before any Awake.
  GameObject& CreateStaged(std::string name, int scene);
  /// Starts the hooks of staged objects: Awake and OnEnable of each active one, in order.
  void StartLifecycle(const std::vector<GameObject*>& staged);
  /// The same a part at a time, for a big scene loaded in the background: every object is
  /// marked active at once (so a hook can reach any other), then each ContinueSlicedStart runs
  /// the hooks of up to `count` more objects in the same order, and is true once all have run.
  /// The Starts of the scene are held, so none starts before every object is awake: the
  /// objects end as one StartLifecycle leaves them. Unloading the scenes ends it.
  void BeginSlicedStart(const std::vector<GameObject*>& staged);
  bool ContinueSlicedStart(std::size_t count);
  /// Once every object is awake: runs up to `count` more of the held Starts, in order (at the
  /// frame's Start phase), and is true once all have run. Until BeginSlicedStartUpdates the
  /// scene's behaviours (from BeginSlicedStart on) and any other these Starts start get no
  /// FixedUpdate, Update or LateUpdate, and the waits and delayed calls their Starts begin are
  /// held by the scheduler. Starts asked for meanwhile (objects a Start makes or wakes) wait for
  /// FinishSlicedStart.
  bool ContinueHeldStarts(std::size_t count);
  /// Once all the Starts have run, at a frame's Start phase: the scene's updates and its Starts'
  /// held waits begin, as in the frame where Starts run at once; FinishSlicedStart at the end of
  /// that frame lets the Starts asked for meanwhile run in the next, as in the frame after.
  void BeginSlicedStartUpdates();
  /// Ends the sliced start: the Starts it still holds (all of them, when ContinueHeldStarts
  /// ran none) and those asked for meanwhile are due in the next Start phase.
  void FinishSlicedStart();

  /// Destroys `object` (and its children) at the end of the frame, or `delay` seconds later.
  void Destroy(GameObject& object, float delay = 0);
  /// Removes `component` from its object at the end of the frame.
  void Destroy(Component& component);
  /// Destroys at once. Never use on an object whose hook is running below in the call stack
  /// unless nothing touches it afterwards.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  /// Keeps the object's whole hierarchy alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  /// Destroys every object at once, with their hooks (the end of the run).
  void DestroyAll();
  /// Destroys at once every object that is not kept across scene loads (a scene is replaced).
  void UnloadScenes();
  /// True while DestroyAll or UnloadScenes runs: the hooks called then (OnDisable, OnDestroy)
  /// come from everything going away, so the objects they look for may already be gone.
  bool tearingDown() const { return tearingDown_; }
  /// The scene new objects go to.
  int currentScene() const { return currentScene_; }
  void SetCurrentScene(int scene) { currentScene_ = scene; }

  // Frame phases, called by the engine in frame order.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Applies every destruction that is due.
  void FlushDestroys();

  /// First active object with the tag, in creation order.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Every active object with the tag, in creation order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Calls `visit(C&)` for every component of type C on active objects (or all objects with
  /// includeInactive), in creation order of the objects and then component order. Walks only
  /// the world's list of C and allocates nothing once that list exists (it is made on the first
  /// walk). Components added during the walk may or may not be visited.
  template <class C, class Visit>
  void ForEachOfType(Visit&& visit, bool includeInactive = false) const {
    const TypeList& list = ListFor(ComponentTypes::Query<C>());
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Component* c = list.entries[i].component;
      if (c && Visible(*c, includeInactive)) visit(static_cast<C&>(*c));
    }
  }
  /// First component of type C on an active object (or any object with includeInactive).
  template <class C>
  C* FindObjectOfType(bool includeInactive = false) const {
    const TypeList& list = ListFor(ComponentTypes::Query<C>());
    for (const TypeList::Entry& e : list.entries) {
      if (e.component && Visible(*e.component, includeInactive))
        return static_cast<C*>(e.component);
    }
    return nullptr;
  }
  /// Every component of type C on active objects (or all objects with includeInactive).
  template <class C>
  std::vector<C*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<C*> out;
    ForEachOfType<C>([&](C& c) { out.push_back(&c); }, includeInactive);
    return out;
  }
  /// The object at a path of names from a root ("Canvas/Wallet/CoinsLabel"), active or not.
  GameObject* FindByPath(std::string_view path) const;
  /// Root objects in creation order.
  std::vector<GameObject*> Roots() const;
  /// Position of a root among the roots.
  int RootIndexOf(const GameObject& object) const;
  /// Number of live objects.
  size_t objectCount() const { return objects_.size() - objectHoles_; }

  const TypeRegistry& registry() const { return registry_; }
  Scheduler& scheduler() const { return scheduler_; }

  /// Goes up whenever an object or component comes or goes (or is queued to go), an object is
  /// reparented, or objects turn active or inactive in the hierarchy; what is worked out from the
  /// hierarchy's shape (the UI order) is kept until it changes.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  void HierarchyChanged() { ++hierarchyVersion_; }

  struct DelayedDestroy {
    Ref<GameObject> object;
    double dueTime;
  };
  /// Every component of one type (its class or a class derived from it), in the order the
  /// world's walks use: object creation order, then component order (an object's components
  /// only ever join at its end). Removed components leave nullptr (keeping their place) until
  /// the end-of-frame compaction.
  struct TypeList {
    struct Entry {
      Component* component;
      std::uint64_t object;  // the owner's creation order
    };
    ComponentTypes::Id type;
    std::vector<Entry> entries;
    size_t holes = 0;
  };
  /// The per-frame hooks, each with a list of the behaviours that have it.
  enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kHookCount };
  struct HookList {
    std::vector<Behaviour*> behaviours;  // attach order; removed entries become nullptr
    size_t holes = 0;
  };

  static bool Visible(const Component& c, bool includeInactive) {
    const GameObject& go = c.gameObject();
    if (c.destroyQueued_ || go.destroyQueued_ || !go.lifecycleStarted_) return false;
    return includeInactive || go.activeInHierarchy_;
  }
  /// The list of one type, made from the whole world the first time it is asked for.
  const TypeList& ListFor(ComponentTypes::Id type) const;
  void AddToTypeLists(Component& component);
  void RemoveFromTypeLists(Component& component);
  void AddToHooks(Behaviour& b);
  /// Called by Behaviour's own (empty) per-frame hooks: the class of `b` does not have `hook`, so
  /// neither `b` nor any later object of its class is called for it again.
  void DropHook(Behaviour& b, Hook hook);
  template <class Call>
  void RunHook(Hook hook, Call call);

  GameObject& Create(std::string name, int scene, bool staged);
  void OnComponentAttached(GameObject& owner, Component& component);
  void Activate(GameObject& root);
  /// Marks the subtree of `root` active in the hierarchy, adding the world slot of each object
  /// marked to `order`, parents first.
  void MarkActive(GameObject& root, std::vector<std::size_t>& order);
  /// Marks the staged objects (StartLifecycle's first half); their world slots in hook order.
  std::vector<std::size_t> MarkStaged(const std::vector<GameObject*>& staged);
  /// Awake and OnEnable of the behaviours of the objects in `order` (world slots) from `begin`
  /// to `end`, in order.
  void RunActivationHooks(const std::vector<std::size_t>& order, std::size_t begin,
                          std::size_t end);
  /// Ends a sliced start, run or not: its held Starts are due, the slots may be compacted again.
  void EndSlicedStart();
  /// Starts fetching what RunActivationHooks reads of the objects a few places after `order[k]`.
  void PrefetchActivation(const std::vector<std::size_t>& order, std::size_t k) const;
  void Deactivate(GameObject& root);
  /// Drops the empty entries of the update and object lists once they are many.
  void CompactSlots();
  void ActivateBehaviour(Behaviour& b);
  void DeactivateBehaviour(Behaviour& b);
  /// OnDisable and OnDestroy of `top` and its descendants, as they go.
  void RunTeardownHooks(GameObject& top);
  void RunTeardownHooks(Component& component);
  void Erase(GameObject& object);
  void RemoveFromUpdates(Behaviour& b);
  /// Takes a component out of every type and hook list (it is being removed).
  void Forget(Component& component);
  void SetSceneOfHierarchy(GameObject& object, int scene);
  /// Destroys at once, in creation order, every root (but the persistent ones when
  /// `keepPersistent`), with tearingDown() true meanwhile.
  void TearDownRoots(bool keepPersistent);

  Scheduler& scheduler_;
  const TimeState& time_;
  const TypeRegistry& registry_;
  // Creation order; erased objects leave nullptr until the end-of-frame compaction, so
  // destroying many objects stays linear.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t objectHoles_ = 0;
  std::uint64_t objectsCreated_ = 0;
  std::uint64_t frees_ = 0;  // objects and components freed so far
  int activations_ = 0;      // RunActivationHooks calls running (they nest through hooks)
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type id; null until asked for
  mutable std::vector<TypeList*> allTypeLists_;               // the lists made so far
  HookList hooks_[kHookCount];
  std::vector<std::uint8_t> droppedHooks_;  // by class id: a bit per hook the class lacks
  std::vector<Ref<Behaviour>> pendingStarts_;
  // A sliced start under way: the world slots in hook order, how many have run, the Starts its
  // hooks asked for, held until the last part, how many of those have run, and the Starts
  // asked for while they ran.
  struct SlicedStart {
    std::vector<std::size_t> order;
    std::size_t next = 0;
    std::vector<Ref<Behaviour>> heldStarts;
    std::size_t nextStart = 0;
    std::vector<Ref<Behaviour>> laterStarts;
  };
  /// Lets the updates and the held waits of the sliced start's started objects begin.
  void ReleaseHeldUpdates();
  std::optional<SlicedStart> slicedStart_;
  std::uint64_t slicedStarts_ = 0;  // sliced starts begun so far
  // The sliced start whose started objects the update loops pass by (none: the largest value).
  std::uint64_t updatesHeldFor_ = static_cast<std::uint64_t>(-1);
  // Meanwhile the places of its scene's behaviours in each hook list, which the update loops
  // skip without a look; the lists are not compacted while a range is held.
  std::size_t heldHookBegin_[kHookCount] = {};
  std::size_t heldHookEnd_[kHookCount] = {};
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  int currentScene_ = 0;
  bool tearingDown_ = false;
  std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace rb
