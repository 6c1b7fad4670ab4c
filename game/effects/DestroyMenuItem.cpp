#include "DestroyMenuItem.h"

#include "assets/TypeRegistry.h"
#include "core/Objects.h"

namespace rb {

void DestroyMenuItem::Register(TypeRegistry& r) {
  r.Register<DestroyMenuItem>("DestroyMenuItem").Field("MenuPanel3D", &DestroyMenuItem::MenuPanel3D);
}

void DestroyMenuItem::OnDisable() {
  if (MenuPanel3D) Destroy(*MenuPanel3D);
}

}  // namespace rb
