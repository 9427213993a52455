#!/bin/sh
# Writes the service worker with the build's stamp: a digest of every other
# file of the site (their compressed copies follow from them), so that a
# change to any of them names a new cache.
# Usage: web/stamp-sw.sh SW_SOURCE SITE_FOLDER OUTPUT
set -eu
source=$1 site=$2 output=$3
stamp=$(cd "$site" && find . -type f ! -name sw.js ! -name '*.tmp' ! -name '*.gz' ! -name '*.br' \
  -exec sha256sum {} + |
  LC_ALL=C sort -k2 | sha256sum | cut -c1-16)
sed "s/@BUILD@/$stamp/" "$source" >"$output.tmp"
mv "$output.tmp" "$output"
