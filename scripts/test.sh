#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole suite:
# first the engine and file formats on their own, without Qt, then everything
# offscreen, then the real-display stage, the Debian package and the
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS caps the build and the test run

cmake -S . -B build/core -DTAVREL_WITH_GUI=OFF -DTAVREL_WITH_BENCH=OFF
cmake --build build/core -j "$jobs"
ctest --test-dir build/core --output-on-failure -j "$jobs"

cmake -S . -B build/all
cmake --build build/all -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/all --output-on-failure -j "$jobs" -LE desktop

# The same program on a real X server with a window manager, driven with real
# X input and read from the screen (tests/desktop).
bash scripts/test-desktop.sh build/all

# The Debian package: built with Debian's flags and held to lintian, installed
# with apt-get, its programs run from /usr/bin, then purged.
bash scripts/test-package.sh build/all

# The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/test-sanitize.sh
