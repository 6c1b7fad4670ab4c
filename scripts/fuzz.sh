#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then fuzzes them all at once for a bounded time, the cores shared
# among them, so the run takes the same time however many targets and cores there are. A target
# is tests/fuzz/NAME.options (its longest input, the seconds one input may take, its seed
# folders) beside rb_fuzz_NAME in tests/fuzz/CMakeLists.txt and the dictionary NAME.dict.
# Any crash, sanitizer report, hang or runaway memory fails the run; the input that did it is
# saved under build-fuzz/crashes/NAME/ (replay it with: build-fuzz/tests/fuzz/rb_fuzz_NAME FILE),
# and each target's output is in build-fuzz/fuzz-NAME.log.
#   RB_FUZZ_SECONDS  how long the targets are fuzzed (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${RB_FUZZ_SECONDS:-60}
jobs=$(nproc)

if ! command -v clang++-14 > /dev/null ||
  [ ! -f "$(clang++-14 -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
  echo "fuzz: skipped (clang++-14 with libFuzzer is not installed)"
  exit 0
fi

targets=()
for options in tests/fuzz/*.options; do
  name=${options##*/}
  targets+=("${name%.options}")
done
mkdir -p build-fuzz
# Optimised, with line tables for the sanitizers' stacks (full debug information is much more to
# compile and link).
lines="-O2 -gline-tables-only -DNDEBUG"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRB_FUZZ=ON -DRB_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$lines" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$lines" > build-fuzz.configure.log 2>&1 ||
  { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/rb_fuzz_}"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each target gets an equal share of the cores, at least one process.
forks=$((jobs / ${#targets[@]}))
[ "$forks" -ge 1 ] || forks=1

# fuzz NAME: new inputs go to build-fuzz/corpus/NAME, kept for the next run on this machine.
fuzz() {
  local target=$1 max_len timeout seeds
  max_len=$(sed -n 's/^max_len=//p' "tests/fuzz/$target.options")
  timeout=$(sed -n 's/^timeout=//p' "tests/fuzz/$target.options")
  seeds=$(sed -n 's/^seeds=//p' "tests/fuzz/$target.options")
  local corpus=build-fuzz/corpus/$target crashes=build-fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  # Fork mode passes over hangs and memory blow-ups unless told otherwise: both are faults here.
  # shellcheck disable=SC2086 # the seed folders are words
  build-fuzz/tests/fuzz/rb_fuzz_"$target" -fork="$forks" -max_total_time="$seconds" \
    -ignore_timeouts=0 -ignore_ooms=0 -timeout="$timeout" -rss_limit_mb=4096 \
    -max_len="$max_len" -close_fd_mask=3 -print_funcs=0 -print_final_stats=1 \
    -dict=tests/fuzz/"$target".dict -artifact_prefix="$crashes/" "$corpus" $seeds
}

echo "fuzz: ${targets[*]} for ${seconds}s at once, $forks processes each"
pids=()
for target in "${targets[@]}"; do
  fuzz "$target" > "build-fuzz/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    # The fork mode's last progress line: "#INPUTS: cov: EDGES ft: FEATURES corp: FILES ...".
    echo "fuzz: $target: $(grep -E '^#[0-9]+: cov:' "build-fuzz/fuzz-$target.log" | tail -n 1 |
      awk '{print substr($1, 2, length($1) - 2) " inputs, " $3 " edges covered"}')"
  else
    echo "fuzz: $target FAILED; the input is in build-fuzz/crashes/$target/:"
    ls -l "build-fuzz/crashes/$target"
    tail -n 60 "build-fuzz/fuzz-$target.log"
    status=1
  fi
done
exit $status
