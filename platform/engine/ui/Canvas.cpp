/*
 * Registers the canvas type with its one field, the draw order number.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Canvas::Register(TypeRegistry& r) {
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace rb
