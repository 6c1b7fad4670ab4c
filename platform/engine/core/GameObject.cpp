/*
 * Builds a game object around its transform, attaches further components, and turns changes of
 * active flag or parent into calls on the World. The object compares its wanted state with its
 * current one, and the World carries out the switch, so an unchanged state causes no call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace rb {

GameObject::GameObject(World& world, std::string name, int scene)
    : world_(&world), name_(std::move(name)), scene_(scene) {
  // The transform is wired up directly, without Attach, so the world gets no attachment call for
  // it here.
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& ref = *component;
  ref.owner_ = this;
  ref.type_ = type ? type : world_->registry().Find(typeid(ref));
  components_.push_back(std::move(component));
  world_->HierarchyChanged();
  world_->OnComponentAttached(*this, ref);
  return ref;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("physics", "object '{}': layer {} is outside 0..{}; keeping layer {}", name_, layer,
               kLayerCount - 1, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  Transform* parent = transform_->parent();
  if (parent && scene_ != parent->gameObject().scene_) {
    // The scene is settled first, so activation below starts with the object already handed to the
    // parent's scene.
    world_->SetSceneOfHierarchy(*this, parent->gameObject().scene_);
  }
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->parent();
  bool should = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (should == activeInHierarchy_) return;
  if (should) {
    world_->Activate(*this);
  } else {
    world_->Deactivate(*this);
  }
}

}  // namespace rb
