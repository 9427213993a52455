#!/usr/bin/env bash
# Makes tests/frames/reference: the Windows painter's frames of the frame
# records and its fan of dotted lines, painted by PaintFrame and GDI under
# Wine (frame_dump.exe of the Windows build that runs here: 32-bit, or
# 64-bit where 32-bit code cannot run), each file gzip'd. The native tests
# compare their painter with these on every machine; where Wine runs, make
# test paints them again and compares.
# Usage: tools/frames/make-reference.sh (after make win32, or make win64)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/frames/reference
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/wine-tool.sh tools/frames/make-reference.sh frame_dump.exe "Z:$work" >/dev/null
mkdir -p "$out"
rm -f "$out"/*.gz
for dump in "$work"/*; do
  gzip -9n <"$dump" >"$out/$(basename "$dump").gz"
done
echo "wrote $out: $(ls "$out" | wc -l) frames, $(du -sk "$out" | cut -f1) KiB"
