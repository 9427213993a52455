#!/usr/bin/env bash
# Makes the installed page's icons from the game's own 32 x 32 icon, each
# pixel a square block (6 and 16 times), so the app icon is the window's.
# Usage: web/icons/make-icons.sh (ImageMagick's convert)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 192 512; do
  convert "$here/../../res/pictures/app.ico" -filter point -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:$here/icon-$size.png"
done
identify "$here"/icon-*.png
