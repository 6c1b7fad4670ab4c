#include "onenable.h"

#include "assets/TypeRegistry.h"
#include "core/Objects.h"

namespace rb {

void onenable::Register(TypeRegistry& r) { r.Register<onenable>("onenable").Field("btn", &onenable::btn); }

void onenable::OnEnable() {
  if (!btn) btn = FindWithTag("Rage");
  if (btn) btn->SetActive(true);
}

}  // namespace rb
