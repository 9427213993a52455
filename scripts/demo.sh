#!/usr/bin/env bash
# Plays one game with the autopilot on a headless Xvfb + Wine session and
# keeps its screenshots as PNG files and 10 s of play as an animated GIF.
# Usage: demo.sh WINDOWS_BUILD OUTDIR PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
out=$(realpath -m "$2")
prefix=$(realpath -m "$3")
shots="$build/demo"
rm -rf "$shots" && mkdir -p "$shots" "$out"
cd "$build"
"$here/wine-session.sh" "$prefix" bin/keepalive.exe \
  "$here/wine-run" bin/autopilot.exe demo "Z:${shots//\//\\}"
for bmp in "$shots"/*.bmp; do
  convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
# The animation: the frames of 10 s of play, 10 a second, looping.
convert -delay 10 -loop 0 "$shots"/frames/frame-*.bmp -layers Optimize "$out/demo.gif"
"$here/../tests/demo/check-animation.sh" "$out/demo.gif"
echo "demo: screenshots and demo.gif in $out"
ls "$out"
