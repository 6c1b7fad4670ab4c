/*
 * Registers the slider and keeps its value between its two ends, which may be given in either
 * order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Slider::Register(TypeRegistry& r) {
  r.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Field("fillColor", &Slider::fillColor)
      .Property("value", &Slider::value, &Slider::SetValue)
      .Property("normalizedValue", &Slider::normalizedValue)
      .Action("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float v) {
  // Sorted first because std::clamp needs its low bound not above its high one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  value_ = wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero.
  if (maxValue == minValue) return 0;
  // Works for reversed ends too: from 10 to 0, value 7 gives -3 / -10 = 0.3. The clamp covers ends
  // changed after the value was set.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

}  // namespace rb
