#include "onenable.h"

#include "assets/TypeRegistry.h"
#include "core/Log.h"
#include "core/Objects.h"

namespace rb {

void onenable::Register(TypeRegistry& r) {
  r.Register<onenable>("onenable").Field("btn", &onenable::btn);
}

void onenable::OnEnable() {
  if (!btn) btn = FindWithTag("Rage");
  if (btn) {
    btn->SetActive(true);
  } else {
    Log::Error("onenable on '" + gameObject().name() + "' found no object tagged Rage to activate");
  }
}

}  // namespace rb
