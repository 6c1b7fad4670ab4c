/*
 * Registers a behaviour that has no fields or actions under its type name.
 */
#include "game/core/CustomPrefs.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void CustomPrefs::Register(TypeRegistry& r) { r.Register<CustomPrefs>("CustomPrefs"); }

}  // namespace rb
