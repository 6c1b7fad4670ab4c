/*
 * Registers the outline's colour and offset under text names; no drawing happens here.
 */
#include "engine/ui/Outline.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Outline::Register(TypeRegistry& r) {
  r.Register<Outline>("Outline")
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance);
}

}  // namespace rb
