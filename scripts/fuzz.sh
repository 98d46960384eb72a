#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each one for SECONDS
# (default 30) on its corpus; fails as soon as one finds a crash, a leak, a
# sanitizer report, a broken invariant or an input that hangs.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
# New inputs go to build-fuzz/corpus/<harness>, findings to
# build-fuzz/findings/<harness>/; fuzz/corpus holds only the seeds and the
# inputs of faults found earlier.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(interview catalogue category_tree list_state document_index profile amount)

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVREL_WITH_GUI=OFF -DTAVREL_WITH_TESTS=OFF -DTAVREL_WITH_BENCH=OFF -DTAVREL_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for h in "${harnesses[@]}"; do
  corpus=$build/corpus/$h
  findings=$build/findings/$h
  mkdir -p "$corpus" "$findings"
  echo "== $h: ${seconds}s"
  # A single input that takes 10 s is a hang, and fails the run like a crash.
  "$build/fuzz/${h}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$h" 2>"$build/$h.log" || {
    tail -n 60 "$build/$h.log" >&2
    echo "FAIL: $h found a fault; the input is in $findings/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/$h.log" | sed "s/^/   /"
done
echo "All harnesses ran ${seconds}s without a finding."
