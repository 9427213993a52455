#!/bin/sh
# Holds the tree to the map of the house (docs/architecture.md): every
# folder of the tree has its line in the map, and each folder's files
# include only the folders and the headers that the map's table lets them.
# One line for each break; the exit status is 1 when there is any.
# Usage: check-includes.sh SOURCE_ROOT
cd "$1" || exit 2
MAP=docs/architecture.md

# The C and C++ standard headers, which every folder may include.
STANDARD=' assert.h ctype.h errno.h float.h inttypes.h limits.h locale.h math.h setjmp.h
signal.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h time.h wchar.h wctype.h
algorithm array atomic bitset cassert cctype cerrno cfloat chrono cinttypes climits cmath cstdarg
cstddef cstdint cstdio cstdlib cstring ctime functional initializer_list iterator limits memory
new numeric type_traits utility '

found=$(mktemp)
trap 'rm -f "$found"' EXIT

# The table's rows as "folder folders headers": the folders it may include
# ("-" for none), the headers beyond the standard ones ("-", or "any").
rules=$(grep -E '^\| `[a-z_]+/` \|' "$MAP" | awk -F'|' '
  function words(cell, out, n, i, parts) {
    n = split(cell, parts, "`")
    out = ""
    for (i = 2; i <= n; i += 2) out = out (out == "" ? "" : ",") parts[i]
    return out == "" ? "-" : out
  }
  {
    folder = $2; gsub(/[ `\/]/, "", folder)
    folders = words($3); gsub(/\//, "", folders)
    headers = $4 ~ /any/ ? "any" : words($4)
    print folder, folders, headers
  }')
[ -n "$rules" ] || echo "$MAP: no table of who may include whom" >>"$found"

# Every folder of the tree has its line in the map.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  for folder in $(git ls-files | grep / | cut -d/ -f1 | sort -u); do
    grep -q "\`$folder/\`" "$MAP" || echo "$folder/: not in $MAP" >>"$found"
  done
fi

echo "$rules" | while read -r folder folders others; do
  [ -n "$folder" ] || continue
  [ -d "$folder" ] || { echo "$MAP: $folder/ is no folder of the tree" >>"$found"; continue; }
  find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' -o -name '*.rc' \) |
    sort | while read -r file; do
      grep -n '^[[:space:]]*#[[:space:]]*include' "$file" | while IFS= read -r line; do
        name=$(echo "$line" | sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*//')
        where="$file:${line%%:*}"
        case "$name" in
          \"*/*\")
            room=${name#\"}
            room=${room%%/*}
            [ "$room" = "$folder" ] && continue
            case ",$folders," in *",$room,"*) continue ;; esac
            echo "$where: $folder/ may not include $name" ;;
          \"*\") ;;  # beside the file itself
          \<*\>)
            header=${name#<}
            header=${header%>}
            case "$STANDARD" in *" $header "*) continue ;; esac
            [ "$others" = any ] && continue
            case ",$others," in *",$header,"*) continue ;; esac
            echo "$where: $folder/ keeps to the standard headers, not $name" ;;
          *) echo "$where: an include this check cannot read: $name" ;;
        esac
      done
    done
done >>"$found"

cat "$found"
[ ! -s "$found" ]
