#!/bin/sh
# The site's licence notices as plain text, taken from the Debian package's
# copyright file: the game's own licence and that of the fonts the glyph
# atlas was rendered from. Usage: licences.sh COPYRIGHT OUTPUT
set -eu
{
  printf '\357\273\277'  # a byte-order mark: the notices are UTF-8, whatever the server says
  echo "Fendra: the licences of this site"
  echo
  echo "Copyright 2026 The Fendra developers, under the MIT licence below."
  echo
  echo "fendra.wasm holds a glyph atlas: the characters the game shows, rendered"
  echo "from the fonts IPAGothic and IPAPGothic (fonts-ipafont-gothic),"
  echo "Copyright 2020-2021 Japanese Character Information Technology Promotion"
  echo "Council (CITPC), under the IPA Font License Agreement v1.0 below."
  # The stand-alone licence paragraphs: "License: NAME", then the text, each
  # line indented by one blank and an empty line written as " .".
  awk 'BEGIN { RS = ""; FS = "\n" }
    $1 ~ /^License: / {
      sub(/^License: /, "", $1)
      printf "\n\n== %s ==\n\n", $1
      for (i = 2; i <= NF; ++i) { line = substr($i, 2); print (line == "." ? "" : line) }
    }' "$1"
} >"$2"
