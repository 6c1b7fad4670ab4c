#include "Panel.h"

#include "../assets/TypeRegistry.h"
#include "../core/GameObject.h"

namespace rb {

void Panel::Register(TypeRegistry& r) {
  r.Register<Panel>("Panel").Action("Open", &Panel::Open).Action("Close", &Panel::Close);
}

void Panel::Open() { gameObject().SetActive(true); }

void Panel::Close() { gameObject().SetActive(false); }

}  // namespace rb
