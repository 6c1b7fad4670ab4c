/*
 * Makes lightmapId available to the type registry; the class itself only carries data.
 */
#include "game/effects/LightmapBase.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void LightmapBase::Register(TypeRegistry& r) {
  r.Register<LightmapBase>("LightmapBase").Field("lightmapId", &LightmapBase::lightmapId);
}

}  // namespace rb
