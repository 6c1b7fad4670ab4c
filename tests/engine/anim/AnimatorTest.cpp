#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"

namespace rb {
namespace {

TEST(AnimatorTest, ADampedFloatEasesTowardItsValueOverTheDampingTimeWithoutOvershoot) {
  Animator animator;
  float highest = 0;
  struct Check {
    int frames;  // of 0.02 s, counted from the start
    float low, high;
  };
  // A critically damped spring of 0.3 s: about 60 % of the way after 0.3 s, there after 1.5 s.
  const Check checks[] = {
      {1, 0.0f, 0.15f}, {15, 0.5f, 0.7f}, {75, 0.99f, 1.0f}, {150, 0.9999f, 1.0f}};
  int frame = 0;
  for (const Check& c : checks) {
    for (; frame < c.frames; ++frame) {
      animator.SetFloat("mouseX", 1.0f, 0.3f, 0.02f);
      highest = std::max(highest, animator.GetFloat("mouseX"));
    }
    EXPECT_GE(animator.GetFloat("mouseX"), c.low) << c.frames;
    EXPECT_LE(animator.GetFloat("mouseX"), c.high) << c.frames;
  }
  EXPECT_LE(highest, 1.0f);
  // A plain SetFloat jumps there at once.
  animator.SetFloat("mouseX", -1.0f);
  EXPECT_EQ(animator.GetFloat("mouseX"), -1.0f);
}

}  // namespace
}  // namespace rb
