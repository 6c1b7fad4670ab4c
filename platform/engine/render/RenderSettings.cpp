/*
 * Publishes the scene-wide lighting and fog fields to the type registry under their string names,
 * and finds the instance in the running engine's world.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/EngineContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void RenderSettings::Register(TypeRegistry& r) {
  r.Register<RenderSettings>("RenderSettings")
      .Field("fog", &RenderSettings::fog)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
      .Field("reflectionIntensity", &RenderSettings::reflectionIntensity);
}

// Tests for an installed engine before touching the current context, so a caller outside a running
// engine gets nullptr, as it does when the world has no such component.
RenderSettings* RenderSettings::active() {
  if (!EngineContext::IsInstalled()) return nullptr;
  return EngineContext::Current().world->FindObjectOfType<RenderSettings>();
}

}  // namespace rb
