#!/usr/bin/env bash
# The Linux program from its start until its window shows the course
# screen's own pixels (the dialog face at its corner), median of RUNS, under
# an Xvfb of its own. The screen is read every few milliseconds, so the
# figure includes up to one reading's delay. A reading that hangs (import can
# wait on a window that is going) is given up after 2 s.
# Usage: native-launch.sh FENDRA [RUNS]
set -uo pipefail
fendra=$(realpath "$1")
runs=${2:-5}
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$fendra" >"$work/out.txt" 2>&1 &
  game=$!
  shown=""
  for _ in $(seq 100); do
    id=$(xdotool search --name '^Fendra' 2>/dev/null | head -1)
    if [ -n "$id" ] && [ "$(timeout 2 import -window "$id" -crop 1x1+3+3 -depth 8 txt:- 2>/dev/null |
      grep -o '#F0F0F0')" = "#F0F0F0" ]; then
      shown=$(date +%s%N)
      break
    fi
  done
  [ -n "$shown" ] || cat "$work/out.txt" >&2
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  [ -n "$shown" ] && times+=($(((shown - start) / 1000000)))
done
printf '%s\n' "${times[@]}" | sort -n |
  awk '{t[NR] = $1} END { if (NR) printf "native launch: median of %d: course screen %d ms\n", NR, t[int((NR + 1) / 2)]; else print "native launch: no course screen seen" }'
