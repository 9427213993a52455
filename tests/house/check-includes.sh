#!/bin/sh
# The house's rules of inclusion, as the map in docs/architecture.md draws
# them: which other folders a folder's files may include, and whether they
# keep to the C and C++ standard headers. One line for each include that
# breaks a rule; the exit status is 1 when there is any.
# Usage: check-includes.sh SOURCE_ROOT
cd "$1" || exit 2

# folder, the project folders it may include besides its own, and the
# headers it may include beyond the standard ones ("any" for a front end).
RULES='
game    -                              -
profile -                              -
texts   game                           -
tune    -                              vorbis/vorbisfile.h
canvas  game,texts                     -
res     texts                          windows.h
sound   game,res,tune                  any
gfx     game,res,sound,texts,tune      any
app     game,gfx,res,sound,texts,tune  any
sdl     canvas,game,profile,texts,tune any
web     canvas,game,profile,texts,tune any
'

STANDARD=' assert.h ctype.h errno.h float.h inttypes.h limits.h locale.h math.h setjmp.h
signal.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h time.h wchar.h wctype.h
algorithm array atomic bitset cassert cctype cerrno cfloat chrono cinttypes climits cmath cstdarg
cstddef cstdint cstdio cstdlib cstring ctime functional initializer_list iterator limits memory
new numeric type_traits utility '

found=$(mktemp)
echo "$RULES" | while read -r folder folders others; do
  [ -n "$folder" ] || continue
  [ -d "$folder" ] || { echo "$folder/: no such folder"; exit 1; }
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
done >"$found"
cat "$found"
status=0
[ -s "$found" ] && status=1
rm -f "$found"
exit $status
