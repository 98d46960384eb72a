#!/usr/bin/env bash
# Installs the Debian packages Tavrel needs to build, test and run.
# Skips apt-get when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libcsv-dev  # tavrel-build --batch reads its CSV tables with libcsv
  libzip-dev libpugixml-dev  # Word and OpenDocument output: the zip container and its XML
  libreoffice-writer-nogui  # PDF/A output, made by LibreOffice in headless mode
  python3-docx poppler-utils qpdf  # the tests read the Word, text and PDF output with them
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libxcb1-dev  # the window manager's frame of a window not yet shown
  libpng-dev  # the program's icons, read without Qt's image plug-ins
  libfontconfig-dev  # the font configuration read while Qt starts
  fonts-dejavu-core  # DejaVu Sans: every character of Windows-1252, and the Latin, Greek and Cyrillic of a UTF-8 library
  xvfb openbox xdotool x11-utils python3  # the real-display stage
  x11-xserver-utils  # xmodmap: the real-display stage binds the characters it types to keys of its own
  poppler-utils  # pdftotext reads what tavrel-write exports
  weston qt6-wayland  # its keyboard-only Create on Wayland
  at-spi2-core python3-pyatspi dbus  # what a screen reader hears: the accessibility bus, read over D-Bus
  clang libclang-rt-14-dev  # the fuzzers: clang with its libFuzzer and sanitizer runtimes
  librsvg2-bin  # rsvg-convert renders the icon's SVG at every size
  man-db  # the manual pages' check, as lintian makes it
  desktop-file-utils appstream  # the desktop entry's and AppStream metadata's validators
  dpkg-dev lintian  # the Debian package: its dependencies (dpkg-shlibdeps) and its check
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
