#!/usr/bin/env bash
# Builds the engine, the file formats and the tools with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc) and runs their whole test suite; any
# sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build=build/sanitize
cmake -S . -B "$build" -DTAVREL_WITH_GUI=OFF -DTAVREL_WITH_BENCH=OFF -DTAVREL_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# Leaks count as failures; a report stops the test that made it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir "$build" --output-on-failure -j "$jobs"
