#!/usr/bin/env bash
# Installs what Tavrel needs, builds it and starts the program with a
# demonstration profile kept in the build tree (never in ~/.config).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/install-deps.sh
cmake -S . -B build/all
cmake --build build/all -j "$(nproc)"

# The demonstration profile points at the bundled data; the documents, the
# document index and the scratch file go to build/demo.
demo="$repo/build/demo"
mkdir -p "$demo/temp" "$demo/documents"
if [ ! -f "$demo/NTAVREL.INI" ]; then
  cat > "$demo/NTAVREL.INI" <<INI
[NTAVRELDIR]
PATH=$repo/data/help
IDXFILE=$repo/data/catalogue.cat
TEMP=$demo/temp
DOCIDX=$demo/documents.idx
DOC=$demo/documents
INI
  echo "Created the demonstration profile $demo/NTAVREL.INI"
fi

if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so
Tavrel's window cannot be shown. To run it on this machine anyway, serve its
window over VNC:

    QT_QPA_PLATFORM=vnc bash scripts/run.sh

and connect a VNC viewer to port 5900 of this machine (for example
"vncviewer localhost:5900"). QT_QPA_PLATFORM=vnc:size=1024x768 picks the
screen size.
MSG
  exit 1
fi

echo "Starting Tavrel; it ends when you confirm \"Really quit Tavrel ?\"."
XDG_CONFIG_HOME="$demo" exec build/all/bin/tavrel
