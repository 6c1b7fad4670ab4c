#include "Objects.h"

#include "../assets/Template.h"

namespace rb {

void Destroy(GameObject& object, float delay) { object.world().Destroy(object, delay); }
void Destroy(Component& component) { component.gameObject().world().Destroy(component); }
void DestroyImmediate(GameObject& object) { object.world().DestroyImmediate(object); }
void DestroyImmediate(Component& component) { component.gameObject().world().DestroyImmediate(component); }
void DontDestroyOnLoad(GameObject& object) { object.world().DontDestroyOnLoad(object); }

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  Engine& engine = Engine::Current();
  return original.Instantiate(engine.world(), engine.assets(), position, rotation, parent);
}

GameObject& CreateGameObject(std::string name) {
  return Engine::Current().world().CreateGameObject(std::move(name));
}

GameObject* FindWithTag(std::string_view tag) { return Engine::Current().world().FindWithTag(tag); }

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().world().FindGameObjectsWithTag(tag);
}

}  // namespace rb
