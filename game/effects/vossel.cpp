#include "vossel.h"

#include "assets/TypeRegistry.h"
#include "core/Objects.h"

namespace rb {

void vossel::Register(TypeRegistry& r) {
  r.Register<vossel>("vossel").Field("btn", &vossel::btn).Field("img", &vossel::img);
}

void vossel::Start() { btn = FindWithTag("Rage"); }

void vossel::FixedUpdate() {
  if (!btn) btn = FindWithTag("Rage");
  if (btn && img) btn->SetActive(img->fillAmount() >= 0.95f);
}

}  // namespace rb
