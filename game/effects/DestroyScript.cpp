/*
 * Hands the delay to Destroy once in Start, so changing destroyTime after that does not move the
 * scheduled moment.
 */
#include "game/effects/DestroyScript.h"

#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void DestroyScript::Register(TypeRegistry& r) {
  r.Register<DestroyScript>("DestroyScript").Field("destroyTime", &DestroyScript::destroyTime);
}

void DestroyScript::Start() { Destroy(gameObject(), destroyTime); }

}  // namespace rb
