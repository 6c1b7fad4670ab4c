/*
 * Registers the light's members and clamps its intensity; property and action share SetIntensity,
 * so a loaded or triggered -2 becomes 0 just as one set from code does.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Light::Register(TypeRegistry& r) {
  r.Register<Light>("Light")
      .Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Property("intensity", &Light::intensity, &Light::SetIntensity)
      .Field("range", &Light::range)
      .Field("shadows", &Light::shadows)
      .Action("SetIntensity", &Light::SetIntensity);
}

void Light::SetIntensity(float value) { intensity_ = std::max(0.0f, value); }

}  // namespace rb
