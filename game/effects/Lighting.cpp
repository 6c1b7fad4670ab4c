/*
 * Works one light from two sides: Start launches four independent timed coroutines, each ending at
 * once when its setting is off, and Update steps the intensity from the flags and the rate they
 * leave behind. They share these fields and nothing else, so a timer's change shows at the next
 * Update.
 */
#include "game/effects/Lighting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Lighting::Register(TypeRegistry& r) {
  r.Register<Lighting>("Lighting")
      .Field("lighting", &Lighting::lighting)
      .Field("flashFlg", &Lighting::flashFlg)
      .Field("flashTimer", &Lighting::flashTimer)
      .Field("lightKeepFlg", &Lighting::lightKeepFlg)
      .Field("revOnTime", &Lighting::revOnTime)
      .Field("keepOnTime", &Lighting::keepOnTime)
      .Field("keepTime", &Lighting::keepTime)
      .Field("flashingFlg", &Lighting::flashingFlg)
      .Field("minLight", &Lighting::minLight)
      .Field("maxLight", &Lighting::maxLight)
      .Field("lightOffFlg", &Lighting::lightOffFlg)
      .Field("flashingOff", &Lighting::flashingOff)
      .Field("flashingOffPower", &Lighting::flashingOffPower)
      .Field("flashingOffIntensity", &Lighting::flashingOffIntensity);
}

void Lighting::Start() {
  lightPower = GetComponent<Light>();
  if (!lightPower) {
    Log::Error("effects", "Lighting on '{}' has no Light on its object", gameObject().name());
    return;
  }
  StartCoroutine(Blink());
  StartCoroutine(Reverse());
  StartCoroutine(Hold());
  StartCoroutine(EndFlicker());
}

Sequence Lighting::Blink() {
  if (!flashFlg) co_return;
  lightPower->SetEnabled(false);
  co_await seconds(flashTimer);
  // The light may have been destroyed during the wait, so the handle is tested again.
  if (lightPower) lightPower->SetEnabled(true);
}

Sequence Lighting::Reverse() {
  if (revOnTime <= 0) co_return;
  co_await seconds(revOnTime);
  // Update subtracts this rate when fading, so the turned sign brightens: at 2 the light loses 2
  // per second before, and gains 2 per second after.
  lighting = -lighting;
}

Sequence Lighting::Hold() {
  if (keepOnTime <= 0) co_return;
  co_await seconds(keepOnTime);
  lightKeepFlg = true;
}

Sequence Lighting::EndFlicker() {
  if (flashingOff <= 0) co_return;
  co_await seconds(flashingOff);
  flashingFlg = false;
  // Without a positive flashingOffPower the fade goes on from the flicker's last intensity at the
  // old rate.
  if (flashingOffPower > 0 && lightPower) {
    lightPower->SetIntensity(flashingOffIntensity);
    lighting = flashingOffPower;
  }
}

void Lighting::Update() {
  Light* light = lightPower.get();
  if (!light) return;
  float dt = Time::deltaTime();
  float intensity = light->intensity();
  if (flashingFlg) {
    // lightOffFlg is the flicker's direction, turned only after a step has reached minLight or
    // passed maxLight. The intensity can therefore overshoot a limit by up to a step, 0.2 for a
    // rate of 10 and a dt of 0.02.
    if (lightOffFlg) {
      intensity -= lighting * dt;
      if (intensity <= minLight) lightOffFlg = false;
    } else {
      intensity += lighting * dt;
      if (intensity > maxLight) lightOffFlg = true;
    }
    light->SetIntensity(intensity);
  } else if (intensity > 0 && light->enabled() && !lightKeepFlg) {
    light->SetIntensity(intensity - lighting * dt);
  }
  // A keepTime of 0 holds without end; a positive one counts down only during the hold.
  if (lightKeepFlg && keepTime > 0) {
    keepTime -= dt;
    if (keepTime <= 0) lightKeepFlg = false;
  }
}

}  // namespace rb
