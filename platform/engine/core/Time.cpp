/*
 * Reads and sets the clocks in the TimeState of the current EngineContext, looked up afresh on
 * every call, so a context with its time set must be current.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace rb {
namespace {
TimeState& Now() { return *EngineContext::Current().time; }
}  // namespace

float Time::time() { return static_cast<float>(Now().gameTime); }
double Time::timeAsDouble() { return Now().gameTime; }
float Time::deltaTime() {
  const TimeState& t = Now();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::fixedDeltaTime() { return Now().fixedDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Now().unscaledTime); }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::timeScale() { return Now().timeScale; }
// The floor of 0 also catches NaN, which fails the comparison inside std::max.
void Time::SetTimeScale(float scale) { Now().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::frameCount() { return Now().frameCount; }

}  // namespace rb
