#!/usr/bin/env bash
# Prints the game's version, as project() in CMakeLists.txt sets it: the one
# place it is written. The package, the zip and their texts take it from here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Fendra VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "version.sh: no version in CMakeLists.txt" >&2; exit 1; }
echo "$version"
