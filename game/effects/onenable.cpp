/*
 * Each activation switches one other object on; nothing here switches it off again.
 */
#include "game/effects/onenable.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void onenable::Register(TypeRegistry& r) {
  r.Register<onenable>("onenable").Field("btn", &onenable::btn);
}

void onenable::OnEnable() {
  // The object found is kept in btn, so later activations search again only if the reference is
  // empty.
  if (!btn) btn = FindWithTag("Rage");
  if (btn) {
    btn->SetActive(true);
  } else {
    Log::Error("effects", "onenable on '{}' found no object tagged Rage to activate",
               gameObject().name());
  }
}

}  // namespace rb
