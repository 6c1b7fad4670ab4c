#include "ScOf.h"

#include "CameraDriver.h"
#include "assets/TypeRegistry.h"
#include "core/Log.h"
#include "core/Objects.h"

namespace rb {

void ScOf::Register(TypeRegistry& r) { r.Register<ScOf>("ScOf"); }

void ScOf::OnDisable() {
  GameObject* camera = FindWithTag("MainCamera");
  if (!camera) {
    Log::Error("ScOf on \"" + gameObject().name() +
               "\": no active object is tagged MainCamera, so no camera driver was removed");
    return;
  }
  if (CameraDriver* driver = camera->GetComponent<CameraDriver>()) Destroy(*driver);
}

}  // namespace rb
