/*
 * Ties the panel's lifetime to this behaviour: being disabled destroys it, and an empty reference
 * makes that a no-op.
 */
#include "game/effects/DestroyMenuItem.h"

#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void DestroyMenuItem::Register(TypeRegistry& r) {
  r.Register<DestroyMenuItem>("DestroyMenuItem")
      .Field("MenuPanel3D", &DestroyMenuItem::MenuPanel3D);
}

void DestroyMenuItem::OnDisable() {
  if (MenuPanel3D) Destroy(*MenuPanel3D);
}

}  // namespace rb
