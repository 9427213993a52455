#!/usr/bin/env bash
# Makes the menu icons of the Linux package from the game's own icon
# (res/pictures/app.ico, 32 x 32): whole-pixel scaling keeps the pixel art
# sharp. Writes icons/fendra-N.png for the hicolor sizes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48 64 128 256; do
  convert "$here/../res/pictures/app.ico" -filter point -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "PNG32:$here/icons/fendra-$size.png"
done
