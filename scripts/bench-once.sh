#!/usr/bin/env bash
# Runs every benchmark once at its smallest size: not for figures, only so
# that a benchmark that no longer runs to its end (a crash, a report its
# reader cannot take, a run that stops at a dialog it did not expect) fails
# the test run. scripts/bench.sh gives the figures.
#   scripts/bench-once.sh [BUILD_DIR]   (default build/all, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/all}
bench=$build/bench

source scripts/bench-setup.sh

step() {
  local name=$1
  shift
  if ! "$@" > "$out/$name.txt" 2>&1; then
    echo "bench-once: $name failed:"
    tail -20 "$out/$name.txt"
    exit 1
  fi
  echo "bench-once: $name ran"
}

# The Google Benchmark programs in the CSV form scripts/bench.sh reads, each
# case once for the least time.
for b in engine_bench bench_catalogue bench_document_index bench_category_tree bench_category_dialog \
  bench_question_dialogs bench_check; do
  step "$b" "$bench/$b" --benchmark_repetitions=1 --benchmark_min_time=0.000001 --benchmark_format=csv
done
step startup "$bench/tavrel_startup_bench" 1
step build_memory "$bench/bench_build_memory" 1
step batch "$bench/bench_batch" 1 100
step batch_memory "$bench/bench_batch_memory" 10001 2
step formats "$bench/bench_formats" 1
step create_memory "$bench/tavrel_create_memory_bench" 2

# Start-up on a real display, as scripts/bench.sh times it.
source scripts/desktop-session.sh
trap 'stop_desktop_session; rm -rf "$out"' EXIT
start_desktop_session "$out/desktop"
step desktop_startup env QT_QPA_PLATFORM=xcb /usr/bin/python3 bench/startup/desktop_startup_bench.py \
  "$bench/tavrel_desktop_startup_probe" "$bench/tavrel_bare_label_dialog_probe" 1 "$bench/tavrel_bare_two_dialogs_probe"
stop_desktop_session
