/*
 * Registers a behaviour without fields or actions by name.
 */
#include "game/core/Test1.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Test1::Register(TypeRegistry& r) { r.Register<Test1>("Test1"); }

}  // namespace rb
