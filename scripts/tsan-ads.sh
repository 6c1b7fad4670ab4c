#!/usr/bin/env bash
# Builds the ads tests with ThreadSanitizer in their own build directory and runs them. The ads
# SDK delivers every callback on its worker thread while the host calls it from others, so this
# is the check that its locking is right; the game's ads behaviours and the splash are run too,
# since they hand every SDK callback to the main thread. The build makes only these two test
# programs and what they link (tests/CMakeLists.txt). Any race report fails the run.
# Arguments go to the SDK's test binary (for example --gtest_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-tsan-ads
mkdir -p "$dir"
# Optimised as far as the sanitizer needs (-O1) and no further, which compiles quicker, with line
# tables (-g1) for the race reports' stacks.
flags="-O1 -g1 -DNDEBUG"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_TSAN=ON -DRB_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" --target rb_ads_tests rb_game_ads_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"./$dir/tests/rb_ads_tests" "$@"
"./$dir/tests/rb_game_ads_tests"
