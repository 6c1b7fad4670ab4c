#pragma once
#include <memory>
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
  /// First component of type C on an active object (or any object with includeInactive).
  template <class C>
  C* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (!go || go->destroyQueued_ || !go->lifecycleStarted_) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (C* c = go->GetComponent<C>()) return c;
    }
    return nullptr;
  }
  /// Every component of type C on active objects (or all objects with includeInactive).
  template <class C>
  std::vector<C*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<C*> out;
    for (auto& go : objects_) {
      if (!go || go->destroyQueued_ || !go->lifecycleStarted_) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (C* c : go->GetComponents<C>()) out.push_back(c);
    }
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

 private:
  friend class GameObject;
  friend class Behaviour;

  struct DelayedDestroy {
    Ref<GameObject> object;
    double dueTime;
  };

  GameObject& Create(std::string name, int scene, bool staged);
  void OnComponentAttached(GameObject& owner, Component& component);
  void Activate(GameObject& root);
  void MarkActive(GameObject& root, std::vector<Ref<GameObject>>& order);
  void RunActivationHooks(const std::vector<Ref<GameObject>>& order);
  void Deactivate(GameObject& root);
  /// Drops the empty entries of the update and object lists once they are many.
  void CompactSlots();
  void ActivateBehaviour(Behaviour& b);
  void DeactivateBehaviour(Behaviour& b);
  void RunTeardownHooks(GameObject& object);
  void RunTeardownHooks(Component& component);
  void Erase(GameObject& object);
  void RemoveFromUpdates(Component& component);
  void SetSceneRecursive(GameObject& object, int scene);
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
  std::vector<Behaviour*> behaviours_;  // creation order; destroyed entries become nullptr
  size_t holes_ = 0;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  int currentScene_ = 0;
  bool tearingDown_ = false;
};

}  // namespace rb
