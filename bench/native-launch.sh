#!/usr/bin/env bash
# The Linux program from its start until its window shows the course
# screen's own pixels (the dialog face at its corner), median of RUNS, on
# each way of drawing (FENDRA_RENDERER=software, then =gpu), under an Xvfb
# of its own; the screen is read every millisecond (bench/native_launch.cpp,
# built with g++ and Xlib into BUILD).
# Usage: native-launch.sh FENDRA BUILD [RUNS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fendra=$(realpath "$1")
build=$2
runs=${3:-5}
work=$(mktemp -d)
g++ -std=c++17 -O2 "$here/native_launch.cpp" -lX11 -o "$build/native_launch"
export XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# The window opens centred at 1x on 1024 x 768: its corner at 202, 164.
for path in software gpu; do
  echo "native launch, $path: $(FENDRA_RENDERER=$path "$build/native_launch" "$runs" 205 167 F0F0F0 "$fendra")"
done
