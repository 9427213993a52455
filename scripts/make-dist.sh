#!/usr/bin/env bash
# Packs the Windows release: wallo.exe, its tune wallo.ogg and readme.txt
# (Japanese and English, Shift-JIS with CRLF line ends, as Windows players
# expect).
# Usage: make-dist.sh EXE ZIP [PROCESSOR] (i686, what ships, unless the
# 64-bit build's tests pack theirs: x86_64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
zip=$2
"$here/check-exe.sh" "$exe" "${3:-i686}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/wallo.exe"
cp "$(dirname "$exe")/wallo.ogg" "$stage/wallo.ogg"
version=$("$here/version.sh")
sed "s/@VERSION@/$version/g" "$here/../docs/readme-windows.txt" | iconv -f UTF-8 -t CP932 |
  sed 's/$/\r/' >"$stage/readme.txt"
mkdir -p "$(dirname "$zip")"
rm -f "$zip"
zip -q -j "$zip" "$stage"/*
echo "dist: $zip"
unzip -l "$zip"
