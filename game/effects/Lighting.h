#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/render/Light.h"

namespace rb {

class TypeRegistry;

/// Drives one light's intensity for lightning-like flashes: a start blink, a fade, an optional
/// flicker, and timed switches that reverse the fade, hold the light or end the flicker.
class Lighting : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
  void Update() override;

  float lighting = 1;
  Ref<Light> lightPower;
  bool flashFlg = false;
  float flashTimer = 0.3f;
  bool lightKeepFlg = false;
  float revOnTime = 0;
  float keepOnTime = 0;
  float keepTime = 0;
  bool flashingFlg = false;
  float minLight = 0;
  float maxLight = 1;
  bool lightOffFlg = false;
  float flashingOff = 0;
  float flashingOffPower = 0;
  float flashingOffIntensity = 1;

 private:
  Sequence Blink();
  Sequence Reverse();
  Sequence Hold();
  Sequence EndFlicker();
};

}  // namespace rb
