#!/usr/bin/env bash
# Runs one windowed test with a temporary folder of its own and fails when
# anything is left in it afterwards: the test harness removes its files.
set -euo pipefail
binary=$1
filter=$2
tmp=$(mktemp -d)
runtime=$(mktemp -d)  # Qt's own runtime folder, which is not the harness's
trap 'rm -rf "$tmp" "$runtime"' EXIT
TMPDIR=$tmp XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 60 "$binary" --gtest_filter="$filter" >/dev/null
left=$(ls -A "$tmp")
if [ -n "$left" ]; then
  echo "left behind in the temporary folder: $left"
  exit 1
fi
