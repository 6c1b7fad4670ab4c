/*
 * Lets click lists show or hide a panel by registering two actions that set its own object's
 * active state.
 */
#include "engine/ui/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Panel::Register(TypeRegistry& r) {
  r.Register<Panel>("Panel").Action("Open", &Panel::Open).Action("Close", &Panel::Close);
}

void Panel::Open() { gameObject().SetActive(true); }

void Panel::Close() { gameObject().SetActive(false); }

}  // namespace rb
