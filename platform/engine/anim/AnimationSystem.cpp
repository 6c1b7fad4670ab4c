#include "engine/anim/AnimationSystem.h"

#include "engine/core/World.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace rb {

void AnimationSystem::OnAnimate(float deltaTime) {
  // Controllers first, so a trigger set this frame starts its clip in this frame's advance.
  world_.ForEachOfType<Animator>([&](Animator& animator) {
    if (animator.isActiveAndEnabled()) animator.Evaluate(deltaTime);
  });
  world_.ForEachOfType<Animation>([&](Animation& animation) {
    if (animation.enabled()) animation.Advance(deltaTime);
  });
}

}  // namespace rb
