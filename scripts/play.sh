#!/usr/bin/env bash
# Plays the built game under Wine on the user's own display, through the
# same launcher the Linux package installs.
# Usage: play.sh BUILD_BIN HOME
# The prefix and the game's folder (with wallo.ini) live under HOME, so the
# high scores survive rebuilds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1")
home=$(realpath -m "$2")

if [ -z "${DISPLAY:-}" ]; then
  echo "make run: no display (DISPLAY is not set). Start it from a desktop session;" >&2
  echo "          'make test' runs everything headless under its own Xvfb." >&2
  exit 1
fi

# The launcher's files side by side, as the package installs them.
files="$home/files"
mkdir -p "$files"
cp "$bin/wallo.exe" "$bin/wallo.ogg" "$here/wine-prefix.sh" "$here/wine-env.sh" \
  "$here/wine-bits.sh" "$files/"
echo "Fendra: playing from $home/game (high scores in wallo.ini there)"
FENDRA_FILES="$files" FENDRA_HOME="$home" exec "$here/fendra"
