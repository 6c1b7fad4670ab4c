/*
 * Registers NavMeshModifier under its type name and exposes its single area field by name.
 */
#include "engine/navigation/NavMeshModifier.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void NavMeshModifier::Register(TypeRegistry& r) {
  r.Register<NavMeshModifier>("NavMeshModifier").Field("area", &NavMeshModifier::area);
}

}  // namespace rb
