/*
 * Forwards free functions to a World. Calls given an object or component use the world it belongs
 * to; creation and tag lookups have none to ask and use the current EngineContext's world, so that
 * context and its world must exist first.
 */
#include "engine/core/Objects.h"

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"

namespace rb {
namespace {
World& TheWorld() { return *EngineContext::Current().world; }
}  // namespace

void Destroy(GameObject& object, float delay) { object.world().Destroy(object, delay); }
void Destroy(Component& component) { component.gameObject().world().Destroy(component); }
void DestroyImmediate(GameObject& object) { object.world().DestroyImmediate(object); }
void DestroyImmediate(Component& component) {
  component.gameObject().world().DestroyImmediate(component);
}
void DontDestroyOnLoad(GameObject& object) { object.world().DontDestroyOnLoad(object); }

GameObject& CreateGameObject(std::string name) {
  return TheWorld().CreateGameObject(std::move(name));
}

GameObject* FindWithTag(std::string_view tag) { return TheWorld().FindWithTag(tag); }

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  return TheWorld().FindGameObjectsWithTag(tag);
}

}  // namespace rb
