#include "engine/anim/AnimationSystem.h"

#include "engine/core/World.h"

#include "engine/anim/Animation.h"

namespace rb {

void AnimationSystem::OnAnimate(float deltaTime) {
  world_.ForEachOfType<Animation>([&](Animation& animation) {
    if (animation.enabled()) animation.Advance(deltaTime);
  });
}

}  // namespace rb
