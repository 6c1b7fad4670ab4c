#include "Camera.h"

#include "../assets/TypeRegistry.h"
#include "../core/Engine.h"

namespace rb {

void Camera::Register(TypeRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  for (GameObject* go : Engine::Current().world().FindGameObjectsWithTag("MainCamera")) {
    for (Camera* camera : go->GetComponents<Camera>()) {
      if (camera->enabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace rb
