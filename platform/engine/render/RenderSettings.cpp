#include "RenderSettings.h"

#include "../assets/TypeRegistry.h"
#include "../core/Engine.h"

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

RenderSettings* RenderSettings::active() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().world().FindObjectOfType<RenderSettings>();
}

}  // namespace rb
