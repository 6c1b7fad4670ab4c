/*
 * Checks that a Ref reads its object while it lives, turns null once the owner destroys it, and
 * asserts when dereferenced dead or empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Ref.h"

namespace rb {
namespace {

struct Probe : Object {
  int value = 7;
};

TEST(RefTest, ReadsTheObjectWhileItLivesAndEmptyAfter) {
  auto probe = std::make_unique<Probe>();
  Ref<Probe> ref(probe.get());
  EXPECT_EQ(ref->value, 7);
  EXPECT_EQ(&*ref, probe.get());
  probe.reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

#if RB_ASSERTS_ENABLED
TEST(RefDeathTest, DereferencingADeadOrEmptyHandleAsserts) {
  // This style runs the test binary again for each death check, instead of continuing in a forked
  // copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto probe = std::make_unique<Probe>();
  Ref<Probe> dead(probe.get());
  probe.reset();
  EXPECT_DEATH((void)dead->value, "Ref\\.h:[0-9]+: assertion failed: object: dereferenced a Ref");
  Ref<Probe> empty;
  EXPECT_DEATH((void)(*empty).value, "assertion failed: object: dereferenced a Ref");
}
#endif

}  // namespace
}  // namespace rb
