#include "Canvas.h"

#include "../assets/TypeRegistry.h"

namespace rb {

void Canvas::Register(TypeRegistry& r) {
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace rb
