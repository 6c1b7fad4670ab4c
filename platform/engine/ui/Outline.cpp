#include "Outline.h"

#include "../assets/TypeRegistry.h"

namespace rb {

void Outline::Register(TypeRegistry& r) {
  r.Register<Outline>("Outline")
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance);
}

}  // namespace rb
