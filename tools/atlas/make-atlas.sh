#!/usr/bin/env bash
# Makes canvas/glyph_atlas.inc: every character the frames show, drawn by
# GDI under Wine in the Windows program's fonts (IPA Gothic and IPA
# P Gothic standing in for the MS faces, as in the test prefix), read back
# and checked against whole texts drawn by GDI.
# Usage: tools/atlas/make-atlas.sh (after make win32, or make win64 where
# 32-bit code cannot run)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=canvas/glyph_atlas.inc
scripts/wine-tool.sh tools/atlas/make-atlas.sh atlas_maker.exe >"$out.new"
mv "$out.new" "$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
