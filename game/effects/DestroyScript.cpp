#include "DestroyScript.h"

#include "assets/TypeRegistry.h"
#include "core/Objects.h"

namespace rb {

void DestroyScript::Register(TypeRegistry& r) {
  r.Register<DestroyScript>("DestroyScript").Field("destroyTime", &DestroyScript::destroyTime);
}

void DestroyScript::Start() { Destroy(gameObject(), destroyTime); }

}  // namespace rb
