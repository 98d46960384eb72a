#!/usr/bin/env bash
# The real-display stage: the program on a real X server (Xvfb) with a window
# manager (openbox), driven with real X input, read from the screen itself.
#   bash scripts/test-desktop.sh [BUILD_DIR] [CTEST ARGS...]
# BUILD_DIR defaults to build/all, which scripts/test.sh has built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/all}
[ $# -gt 0 ] && shift

bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"

source scripts/desktop-session.sh
stage=$(mktemp -d /tmp/tavrel-desktop.XXXXXX)
trap 'stop_desktop_session; rm -rf "$stage"' EXIT
start_desktop_session "$stage"
echo "test-desktop: Xvfb on $DISPLAY with openbox, the screen in $TAVREL_DESKTOP_FBDIR/Xvfb_screen0"
TAVREL_BUILD_DIR="$root/$build" ctest --test-dir "$build" -L desktop --output-on-failure "$@"
