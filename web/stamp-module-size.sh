#!/bin/sh
# Writes the module's size in bytes into the page's start script, which
# shows its download's progress against it.
# Usage: web/stamp-module-size.sh SCRIPT MODULE OUTPUT
set -eu
script=$1 module=$2 output=$3
grep -q '@MODULE_BYTES@' "$script"
sed "s/@MODULE_BYTES@/$(stat -c %s "$module")/" "$script" >"$output.tmp"
mv "$output.tmp" "$output"
rm -f "$script"
