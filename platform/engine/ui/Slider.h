#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A UI bar whose value moves between a minimum and a maximum.
class Slider : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  float value() const { return value_; }
  /// Sets the value, clamped to min..max (and rounded with wholeNumbers).
  void SetValue(float v);
  /// Where the value sits between min and max, 0..1.
  float normalizedValue() const;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Color backgroundColor{0.25f, 0.25f, 0.25f, 1};
  Color fillColor{0.3f, 0.7f, 1.0f, 1};

 private:
  float value_ = 0;
};

}  // namespace rb
