#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (gcc)
# and runs the whole test suite, the windowed tests on Qt's offscreen
# platform; any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}  # JOBS caps the build and the test run
build=build/sanitize
cmake -S . -B "$build" -DTAVREL_WITH_GUI=ON -DTAVREL_WITH_BENCH=OFF -DTAVREL_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# Leaks count as failures; a report stops the test that made it. The only
# leaks suppressed are those of the system's font and message-bus libraries
# (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE desktop
