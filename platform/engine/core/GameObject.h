#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace rb {

class World;
class Behaviour;
struct SequenceState;

/// A named thing in the world: a transform, components, a tag and an active flag.
/// Created and owned by the World; refer to it with Ref<GameObject>.
class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// The physics layer, 0..31: which colliders touch and which queries see the object.
  static constexpr int kLayerCount = 32;
  int layer() const { return layer_; }
  /// Sets the layer; a value outside 0..31 is logged and ignored.
  void SetLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; OnEnable/OnDisable run on the affected behaviours.
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  /// The scene the object belongs to; World::kPersistentScene once kept across loads.
  int scene() const { return scene_; }

  /// Adds a component of type C; its Awake and OnEnable run at once when the object is active.
  template <class C, class... Args>
  C& AddComponent(Args&&... args) {
    auto component = std::make_unique<C>(std::forward<Args>(args)...);
    C& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  /// First component of type C, or nullptr.
  template <class C>
  C* GetComponent() const {
    for (auto& c : components_) {
      if (!c->destroyQueued_ && c->template Is<C>()) return static_cast<C*>(c.get());
    }
    return nullptr;
  }
  /// The first component of type C on this object that `accept(const C&)` takes, or nullptr;
  /// allocates nothing, so it serves the frame loop where GetComponents would not.
  template <class C, class Accept>
  C* FindComponent(Accept&& accept) const {
    for (auto& c : components_) {
      if (!c->destroyQueued_ && c->template Is<C>() && accept(*static_cast<const C*>(c.get())))
        return static_cast<C*>(c.get());
    }
    return nullptr;
  }
  /// Every component of type C on this object.
  template <class C>
  std::vector<C*> GetComponents() const {
    std::vector<C*> out;
    AppendComponents(out);
    return out;
  }
  /// Components of type C on this object and its descendants, depth first.
  template <class C>
  std::vector<C*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<C*> out;
    transform().VisitHierarchy([&](const Transform& t) {
      const GameObject& go = t.gameObject();
      if (!includeInactive && !go.activeInHierarchy_) return false;
      go.AppendComponents(out);
      return true;
    });
    return out;
  }
  /// First component of type C on this object or a descendant.
  template <class C>
  C* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<C>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  /// Every component, in order, the transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adds an already constructed component (used by scene loading and AddComponent).
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type = nullptr);

 private:
  friend class World;
  friend class Scheduler;
  friend class SceneBuilder;
  friend class Transform;
  friend class Behaviour;
  GameObject(World& world, std::string name, int scene);

  template <class C>
  void AppendComponents(std::vector<C*>& out) const {
    for (auto& c : components_) {
      if (!c->destroyQueued_ && c->template Is<C>()) out.push_back(static_cast<C*>(c.get()));
    }
  }

  void OnParentChanged();
  void RefreshActiveInHierarchy();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool lifecycleStarted_ = false;  // false while a scene or template is still being built
  int scene_;
  std::size_t worldSlot_ = 0;               // position in the world's creation order
  std::uint64_t creationOrder_ = 0;         // the world's creation count when this was made
  SequenceState* firstSequence_ = nullptr;  // the running sequences of its behaviours
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class C>
C* Component::GetComponent() const {
  return owner_->GetComponent<C>();
}

inline Transform& Component::transform() const { return owner_->transform(); }

/// Switches a scene reference's object on or off; a reference the scene left empty does nothing.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace rb
