#include "LightmapBase.h"

#include "assets/TypeRegistry.h"

namespace rb {

void LightmapBase::Register(TypeRegistry& r) {
  r.Register<LightmapBase>("LightmapBase").Field("lightmapId", &LightmapBase::lightmapId);
}

}  // namespace rb
