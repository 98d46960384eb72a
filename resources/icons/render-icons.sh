#!/bin/sh
# Renders the program's icon, one SVG, as the PNG sizes the freedesktop icon
# theme asks for, with rsvg-convert (Debian's librsvg2-bin):
#   render-icons.sh ICON.svg OUTPUT-FOLDER
# writes OUTPUT-FOLDER/SIZExSIZE/apps/tavrel.png for every size below.
set -eu
svg=$1
out=$2
for size in 16 32 48 64 128 256; do
    mkdir -p "$out/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output "$out/${size}x${size}/apps/tavrel.png.new" "$svg"
    mv "$out/${size}x${size}/apps/tavrel.png.new" "$out/${size}x${size}/apps/tavrel.png"
done
