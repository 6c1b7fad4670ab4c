#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for a bounded time on its seeds, on every core.
# Any crash, sanitizer report, hang or runaway memory fails the run; the input that did it is
# saved under build-fuzz/crashes/TARGET/ (replay it with: build-fuzz/tests/fuzz/rb_fuzz_TARGET FILE).
#   RB_FUZZ_SECONDS  time per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${RB_FUZZ_SECONDS:-60}
jobs=$(nproc)

if ! command -v clang++-14 > /dev/null ||
  [ ! -f "$(clang++-14 -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
  echo "fuzz: skipped (clang++-14 with libFuzzer is not installed)"
  exit 0
fi

mkdir -p build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRB_FUZZ=ON -DRB_BENCH=OFF > build-fuzz.configure.log 2>&1 ||
  { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j "$jobs" --target rb_fuzz_scene rb_fuzz_scenario rb_fuzz_battle \
  rb_fuzz_replay rb_fuzz_vorbis

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# fuzz TARGET MAX_LEN TIMEOUT SEED_DIR...: new inputs go to build-fuzz/corpus/TARGET, kept for the
# next run on this machine.
fuzz() {
  local target=$1 maxLen=$2 timeout=$3; shift 3
  local corpus=build-fuzz/corpus/$target crashes=build-fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  echo "fuzz: $target for ${seconds}s on $jobs processes"
  # Fork mode passes over hangs and memory blow-ups unless told otherwise: both are faults here.
  if ! build-fuzz/tests/fuzz/rb_fuzz_"$target" -fork="$jobs" -max_total_time="$seconds" \
    -ignore_timeouts=0 -ignore_ooms=0 -timeout="$timeout" -rss_limit_mb=4096 \
    -max_len="$maxLen" -close_fd_mask=3 -print_funcs=0 -print_final_stats=1 \
    -dict=tests/fuzz/"$target".dict -artifact_prefix="$crashes/" "$corpus" "$@"; then
    echo "fuzz: $target FAILED; the input is in $crashes/:"
    ls -l "$crashes"
    return 1
  fi
}

status=0
fuzz scene 65536 10 tests/fuzz/corpus/scene content/scenes || status=1
fuzz scenario 2048 30 tests/fuzz/corpus/scenario tests/scenarios || status=1
fuzz battle 65536 10 tests/fuzz/corpus/battle content/fighters || status=1
fuzz replay 65536 10 tests/fuzz/corpus/replay || status=1
fuzz vorbis 65536 10 tests/fuzz/corpus/vorbis content/sounds || status=1
exit $status
