#!/bin/sh
# Writes a .gz copy, and a .br one where Debian's brotli is installed,
# beside each text and module file of the site, so that a server sends it
# as it stands to a browser that takes it (web/serve.mjs, fendra-board
# --site, nginx's gzip_static). A copy is kept only when it is smaller than
# its file; each is made after its file, which the servers check. The same
# files make the same copies: gzip writes no name and no time.
# Usage: web/compress-site.sh SITE_FOLDER
set -eu
site=$1
brotli=$(command -v brotli || true)
find "$site" -type f \( -name '*.html' -o -name '*.js' -o -name '*.css' -o -name '*.wasm' \
  -o -name '*.txt' -o -name '*.webmanifest' -o -name '*.ico' \) | while read -r file; do
  size=$(stat -c %s "$file")
  rm -f "$file.gz" "$file.br"
  gzip -9 -n -c "$file" >"$file.gz"
  [ "$(stat -c %s "$file.gz")" -lt "$size" ] || rm "$file.gz"
  if [ -n "$brotli" ]; then
    "$brotli" -q 11 -c "$file" >"$file.br"
    [ "$(stat -c %s "$file.br")" -lt "$size" ] || rm "$file.br"
  fi
done
