/*
 * Switches one scene-assigned object on from Awake, with no lookup to fall back on: an unset btnn
 * is logged and nothing is activated.
 */
#include "game/effects/setActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void setActive::Register(TypeRegistry& r) {
  r.Register<setActive>("setActive").Field("btnn", &setActive::btnn);
}

void setActive::Awake() {
  Log::Info("effects", "haha");
  if (btnn) {
    btnn->SetActive(true);
  } else {
    Log::Error("effects", "setActive on '{}' has no btnn to activate", gameObject().name());
  }
}

}  // namespace rb
