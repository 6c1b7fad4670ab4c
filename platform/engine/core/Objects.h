#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"

namespace rb {

// Object operations of the running engine, for behaviours.

/// Destroys `object` at the end of the frame (or `delay` seconds later).
void Destroy(GameObject& object, float delay = 0);
/// Removes `component` at the end of the frame.
void Destroy(Component& component);
/// Destroys at once.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
/// Keeps the object's hierarchy alive across scene loads.
void DontDestroyOnLoad(GameObject& object);
/// A new, empty, active object.
GameObject& CreateGameObject(std::string name);
/// First active object with the tag.
GameObject* FindWithTag(std::string_view tag);
/// Every active object with the tag.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

/// First component of type C on an active object.
template <class C>
C* FindObjectOfType(bool includeInactive = false) {
  return EngineContext::Current().world->FindObjectOfType<C>(includeInactive);
}
/// Every component of type C on active objects.
template <class C>
std::vector<C*> FindObjectsOfType(bool includeInactive = false) {
  return EngineContext::Current().world->FindObjectsOfType<C>(includeInactive);
}

}  // namespace rb
