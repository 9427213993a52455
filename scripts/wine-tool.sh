#!/usr/bin/env bash
# Runs one program of the Windows build that Wine runs here (the 32-bit
# build, or the 64-bit one where 32-bit code cannot run) inside a test
# session of the matching prefix, for the makers of generated files.
# Usage: scripts/wine-tool.sh NAME PROGRAM.exe ARGS... (from the project root;
# NAME is the maker's, for its messages)
set -euo pipefail
name=$1 program=$2
shift 2
export WINE_BITS=${WINE_BITS:-$(scripts/wine-bits.sh)}
scripts/wine-check.sh "$name"
case "$WINE_BITS" in
  64) bin=build/win64/bin prefix=.cache/wine-test-64 ;;
  *) bin=build/win32/bin prefix=.cache/wine-test ;;
esac
exec scripts/wine-session.sh "$prefix" "$bin/keepalive.exe" scripts/wine-run "$bin/$program" "$@"
