/*
 * Start records the renderer and the resting height, and each physics step derives the colour from
 * the height gained since then.
 */
#include "game/effects/changeColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void changeColor::Register(TypeRegistry& r) {
  r.Register<changeColor>("changeColor")
      .Field("m", &changeColor::m)
      .Field("tempy", &changeColor::tempy);
}

void changeColor::Start() {
  m = GetComponent<MeshRenderer>();
  if (!m) Log::Error("effects", "changeColor on '{}' has no MeshRenderer", gameObject().name());
  tempy = transform().position().y;
}

void changeColor::FixedUpdate() {
  if (!m) return;
  // Two units up gives a = 0.5, so red and blue are both 0.5; at the starting height the block has
  // no red and full blue.
  float a = (transform().position().y - tempy) * 0.25f;
  Color& color = m->material().color;
  color = {a, color.g, 1.0f - a, 1.0f};
}

}  // namespace rb
