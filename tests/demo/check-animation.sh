#!/usr/bin/env bash
# The animation of the README, as make demo makes it: the 620 x 440 client
# area, about 10 s of play (9.5 to 12 s), at least 10 frames a second, and
# under 2 MB. Usage: check-animation.sh FILE.gif
set -euo pipefail
gif=$1
fail() { echo "check-animation: $gif: $*" >&2; exit 1; }
[ -f "$gif" ] || fail "missing (make demo makes it)"
bytes=$(stat -c %s "$gif")
[ "$bytes" -lt 2000000 ] || fail "$bytes bytes, not under 2 MB"
size=$(identify -format '%W x %H\n' "$gif" | head -1)
[ "$size" = "620 x 440" ] || fail "its frames are $size, not 620 x 440"
delays=$(identify -format '%T\n' "$gif")  # hundredths of a second per frame
frames=$(wc -l <<<"$delays")
longest=$(sort -n <<<"$delays" | tail -1)
total=$(awk '{ sum += $1 } END { print sum }' <<<"$delays")
[ "$longest" -le 10 ] || fail "a frame stands $longest/100 s: fewer than 10 frames a second"
[ "$total" -ge 950 ] && [ "$total" -le 1200 ] || fail "it lasts $total/100 s, not about 10 s"
echo "check-animation: $gif: $frames frames, $total/100 s, $bytes bytes"
