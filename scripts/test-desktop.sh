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
cmake --build "$build" -j "$jobs"

stage=$(mktemp -d /tmp/tavrel-desktop.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$stage"
}
trap cleanup EXIT

# Xvfb picks a free display and tells it through the pipe; -fbdir keeps the
# screen in an xwd file that the tests read.
mkdir -p "$stage/fb"
Xvfb -displayfd 3 -fbdir "$stage/fb" -screen 0 1600x1200x24 -dpi 96 -nolisten tcp -noreset \
  3>"$stage/display" >"$stage/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q . "$stage/display" 2>/dev/null && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n1 "$stage/display" 2>/dev/null || true)
if [ -z "$display" ]; then
  echo "test-desktop: Xvfb did not start:" >&2; cat "$stage/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$display"

openbox --sm-disable >"$stage/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "test-desktop: openbox did not start:" >&2; cat "$stage/openbox.log" >&2; exit 1
fi

echo "test-desktop: Xvfb on $DISPLAY with openbox, screen in $stage/fb/Xvfb_screen0"
TAVREL_DESKTOP_FBDIR="$stage/fb" TAVREL_BUILD_DIR="$root/$build" \
  ctest --test-dir "$build" -L desktop --output-on-failure "$@"
