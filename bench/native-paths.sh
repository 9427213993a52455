#!/usr/bin/env bash
# The Linux program on both ways of drawing (FENDRA_RENDERER=software and
# =gpu), side by side under one Xvfb of 1600 x 1200, where the window opens
# at 2x: the CPU share while the course screen stands still for 15 s, then
# while dial-up plays for 15 s (the bar left alone, the music mixed on SDL's
# dummy audio), read from utime + stime in /proc as figure 4 reads the
# Windows program's; and the largest resident set while playing.
# Usage: native-paths.sh FENDRA
set -uo pipefail
fendra=$(realpath "$1")
work=$(mktemp -d)
export SDL_AUDIODRIVER=dummy LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES=
Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
now() { date +%s%N; }
# CPU share of one core between two readings: share TICKS0 T0 TICKS1 T1
share() {
  awk -v c0="$1" -v t0="$2" -v c1="$3" -v t1="$4" -v hz="$hz" \
    'BEGIN {printf "%.1f %% over %.1f s", 100 * (c1 - c0) / hz / ((t1 - t0) / 1e9), (t1 - t0) / 1e9}'
}

for path in software gpu; do
  export XDG_DATA_HOME="$work/$path"
  FENDRA_RENDERER=$path "$fendra" >"$work/out.txt" 2>&1 &
  game=$!
  id=""
  for _ in $(seq 100); do
    id=$(xdotool search --pid "$game" 2>/dev/null | tail -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "$path: no window ($(head -1 "$work/out.txt"))"; continue; }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  sleep 2
  c0=$(ticks) t0=$(now)
  sleep 15
  still=$(share "$c0" "$t0" "$(ticks)" "$(now)")
  xdotool windowfocus "$id" 2>/dev/null
  sleep 0.3
  xdotool key Return
  sleep 4  # READY and GO
  c0=$(ticks) t0=$(now) rss=0
  for _ in $(seq 30); do
    sleep 0.5
    kb=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
    [ "$kb" -gt "$rss" ] && rss=$kb
  done
  playing=$(share "$c0" "$t0" "$(ticks)" "$(now)")
  grep -qE 'libGLX|_dri\.so' "/proc/$game/maps" && opengl="OpenGL loaded" || opengl="no OpenGL"
  kill "$game"
  wait "$game" 2>/dev/null
  game=""
  awk -v p="$path" -v w="$WIDTH" -v h="$HEIGHT" -v s="$still" -v g="$playing" -v r="$rss" -v o="$opengl" \
    'BEGIN {printf "%s (%s, window %dx%d): course screen still %s; playing %s; resident %.1f MB\n", p, o, w, h, s, g, r / 1024}'
done
