#pragma once
#include "engine/core/EngineSystem.h"

namespace rb {

struct EngineContext;

/// Advances every enabled particle system on an active object by the frame's game time, in the
/// animation step. The game sees particles (and the random numbers they draw) whether or not a
/// frame is drawn, so this runs headless too; the scene renderer only reads the result.
class ParticleSimulation : public EngineSystem {
 public:
  /// Simulates the world of `context` with its random generator; not owned.
  explicit ParticleSimulation(const EngineContext& context) : context_(context) {}

  void OnAnimate(float deltaTime) override;

 private:
  const EngineContext& context_;
};

}  // namespace rb
