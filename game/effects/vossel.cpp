/*
 * Polls the meter on each physics step and sets the button's active state to match; without a
 * meter the button is left alone.
 */
#include "game/effects/vossel.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void vossel::Register(TypeRegistry& r) {
  r.Register<vossel>("vossel").Field("btn", &vossel::btn).Field("img", &vossel::img);
}

void vossel::Start() {
  if (!img) {
    Log::Error("effects", "vossel on '{}' has no img; the Rage button is left as it is",
               gameObject().name());
  }
  btn = FindWithTag("Rage");
}

void vossel::FixedUpdate() {
  // Start's lookup may have found nothing, so the search is repeated until the button turns up.
  if (!btn) btn = FindWithTag("Rage");
  if (btn && img) btn->SetActive(img->fillAmount() >= 0.95f);
}

}  // namespace rb
