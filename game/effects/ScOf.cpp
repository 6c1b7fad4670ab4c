#include "game/effects/ScOf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "vcam/CameraDriver.h"

namespace rb {

void ScOf::Register(TypeRegistry& r) { r.Register<ScOf>("ScOf"); }

void ScOf::OnDisable() {
  GameObject* camera = FindWithTag("MainCamera");
  if (!camera) {
    // When the scene or the run ends, the camera may simply have gone first: not a fault.
    if (gameObject().world().tearingDown()) return;
    Log::Error(
        "effects",
        "ScOf on \"{}\": no active object is tagged MainCamera, so no camera driver was removed",
        gameObject().name());
    return;
  }
  if (CameraDriver* driver = camera->GetComponent<CameraDriver>()) Destroy(*driver);
}

}  // namespace rb
