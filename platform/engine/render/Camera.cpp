#include "engine/render/Camera.h"

#include "engine/core/EngineContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Camera::Register(TypeRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  if (!EngineContext::IsInstalled()) return nullptr;
  for (GameObject* go : EngineContext::Current().world->FindGameObjectsWithTag("MainCamera")) {
    for (Camera* camera : go->GetComponents<Camera>()) {
      if (camera->enabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace rb
