#pragma once
#include "engine/core/EngineSystem.h"

namespace rb {

class World;

/// Advances every enabled clip animation player on an active object by the frame's game time,
/// in the animation step of the frame (after Update and the sequences, before LateUpdate).
class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void OnAnimate(float deltaTime) override;

 private:
  World& world_;
};

}  // namespace rb
