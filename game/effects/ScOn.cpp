#include "game/effects/ScOn.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "vcam/CameraDriver.h"

namespace rb {

void ScOn::Register(TypeRegistry& r) { r.Register<ScOn>("ScOn"); }

void ScOn::Start() {
  GameObject* camera = FindWithTag("MainCamera");
  if (!camera) {
    Log::Error(
        "effects",
        "ScOn on \"{}\": no active object is tagged MainCamera, so no camera driver was added",
        gameObject().name());
    return;
  }
  // A second driver would fight the first over the same transform.
  if (camera->GetComponent<CameraDriver>()) return;
  camera->AddComponent<CameraDriver>();
}

}  // namespace rb
