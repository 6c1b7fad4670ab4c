#!/usr/bin/env bash
# Builds and runs every test: the Release build (the shipping one, which must compile without a
# warning) runs the tests and one short round of each benchmark, and is installed, run from the
# installed prefix and packaged (scripts/test-install.sh); then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer in a Debug build (where the engine's assertions
# are on too), the ads tests under ThreadSanitizer, and last the fuzz targets for a bounded time.
# Each build is made once and only of what it runs, so a two-core machine gets through it well
# inside CI's limit.
# Installs whatever the build needs first, so a fresh machine needs nothing by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs"
}
# stage NAME: a heading with the minutes and seconds since the run began, to see where time goes.
stage() {
  printf '== %s (at %dm%02ds) ==\n' "$1" $((SECONDS / 60)) $((SECONDS % 60))
}
run_tests() {
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 300
}

stage "layering"
bash scripts/check-layers.sh
mkdir -p build-asan build-release
stage "Release build"
build_suite build-release -DCMAKE_BUILD_TYPE=Release -DRB_BENCH=ON
run_tests build-release
# A benchmark that crashes or reports an error fails the run; a second or two in all. The games
# it starts log into the build folder, as the tests' do.
smoke=build-release/bench-smoke.log
if ! XDG_STATE_HOME="$PWD/build-release/test-state" SDL_VIDEODRIVER=offscreen \
  build-release/bench/rb_bench --benchmark_min_time=0.001 > "$smoke" 2>&1 ||
  grep -q "ERROR OCCURRED" "$smoke"; then
  cat "$smoke"
  exit 1
fi
echo "benchmarks ran: $(grep -c '^BM_' "$smoke")"
stage "install and package (Release)"
bash scripts/test-install.sh build-release
stage "AddressSanitizer + UndefinedBehaviorSanitizer"
# Line tables (-g1) are all the sanitizers' reports need, and much less to compile and link than
# full debug information.
build_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DRB_SANITIZE=ON -DRB_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
# ctest starts the longest tests first when it knows their times; on a first run the Release
# build's times stand in, so the long tests do not trail at the end of the sanitizer run.
costs=Testing/Temporary/CTestCostData.txt
if [ -f "build-release/$costs" ] && [ ! -f "build-asan/$costs" ]; then
  mkdir -p build-asan/Testing/Temporary
  cp "build-release/$costs" "build-asan/$costs"
fi
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The leak checker's tracer thread can itself crash at the exit of a process that had a window
# with its driver threads ("Tracer caught signal 11"), now and then. The tests are deterministic,
# so a failed test gets one more run: a real fault fails again, that crash mostly does not. When
# the second run fails only by that crash (no leak reported), the tests run a third time without
# the leak checker; any other failure fails the run.
if ! run_tests build-asan; then
  stage "AddressSanitizer: running the failed tests once more"
  rerun=build-asan/rerun.log
  if ! ctest --test-dir build-asan --rerun-failed --output-on-failure --timeout 300 \
    --output-log "$rerun"; then
    if grep -q "Tracer caught signal" "$rerun" && ! grep -q "detected memory leaks" "$rerun"; then
      stage "AddressSanitizer: the leak checker crashed; the failed tests run without it"
      ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --rerun-failed --output-on-failure \
        --timeout 300
    else
      exit 1
    fi
  fi
fi
if [ -f scripts/tsan-ads.sh ]; then
  stage "ThreadSanitizer (ads)"
  bash scripts/tsan-ads.sh
fi
stage "fuzzing (libFuzzer, ASan + UBSan)"
bash scripts/fuzz.sh
stage "done"
