// The test executables' main: every run keeps the game's log and caches inside the build folder,
// whether ctest starts it or a developer runs the binary by hand, so tests never write into (or
// rotate the logs of) the developer's own ~/.local/state and ~/.cache.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("XDG_STATE_HOME", RB_TEST_STATE_DIR, 1);
  setenv("XDG_CACHE_HOME", RB_TEST_CACHE_DIR, 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
