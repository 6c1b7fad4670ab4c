#pragma once
#include "engine/core/EngineSystem.h"

namespace rb {

class DebugLines;
class InputState;

/// The window's keys for the diagnostic views: F3 shows or hides the collider outlines, F4 the
/// navigation mesh and paths. Runs in the animation step, so the systems that draw a layer see
/// the switch in the same frame.
class DebugViewKeys : public EngineSystem {
 public:
  DebugViewKeys(const InputState& input, DebugLines& lines) : input_(input), lines_(lines) {}

  void OnAnimate(float deltaTime) override;

 private:
  const InputState& input_;
  DebugLines& lines_;
};

}  // namespace rb
