#!/usr/bin/env bash
# The Linux program's window shows the painters' frames pixel for pixel on
# both ways of drawing: into the window's own pixels (what an Xvfb, which
# offers no direct rendering, gets by itself, and what FENDRA_RENDERER=software
# asks for) and through SDL's renderer on OpenGL (FENDRA_RENDERER=gpu, Mesa's
# software OpenGL here). On a screen where the window opens at 1x and on one
# where it opens at 2x, each way shows: the course screen; the course screen
# after a resize, centred on black, where a click lands on what it shows;
# a replay watched to its end at the game's pace, each step sent as the
# areas that changed, resting on the replay's last frame (REPLAY: one that
# ends in play, with no box that would be drawn whole). The software way must never load OpenGL; the other
# must. Then a 16-bit screen, whose pixels the frame is converted into;
# then a replay that parts from its file.
# Usage: window-test.sh FENDRA REFERENCE_FRAMES REPLAY
set -uo pipefail
fendra=$1
reference_frames=$2
replay=$3
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }
export LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES= SDL_AUDIODRIVER=dummy
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The painters' frames, and each scaled by whole multiples.
"$reference_frames" course "$work/course.rgba" || { echo "no course frame"; exit 1; }
"$reference_frames" replay "$replay" "$work/last.rgba" || { echo "no replay frame"; exit 1; }
for frame in course last; do
  convert -size 620x440 -depth 8 "rgba:$work/$frame.rgba" -alpha off "$work/$frame-1.png"
  convert "$work/$frame-1.png" -scale 200% "$work/$frame-2.png"
done

# An Xvfb of its own, SCREEN as Xvfb takes it (WIDTHxHEIGHTxDEPTH).
start_display() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -f "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
  xdpyinfo >/dev/null 2>&1 || { echo "window-test: the display $DISPLAY did not come up"; exit 1; }
}

# Starts the program (its arguments after the renderer asked for, which may
# be empty); waits for its window.
start_game() {
  local asked=$1
  shift
  export XDG_DATA_HOME="$work/data"
  if [ -n "$asked" ]; then
    env FENDRA_RENDERER="$asked" "$fendra" "$@" >"$work/out.txt" 2>&1 &
  else
    env -u FENDRA_RENDERER "$fendra" "$@" >"$work/out.txt" 2>&1 &
  fi
  game=$!
  id=""
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | tail -1)
    [ -n "$id" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window ($(head -2 "$work/out.txt"))"
  [ -n "$id" ]
}

stop_game() {
  kill -TERM "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  game=""
}

# Waits up to 10 s for the window's caption to be $1; prints the last one.
caption_becomes() {
  local caption=""
  for _ in $(seq 100); do
    caption=$(xdotool getwindowname "$id")
    [ "$caption" = "$1" ] && break
    sleep 0.1
  done
  echo "$caption"
}

# Whether the program has an OpenGL library loaded.
loads_opengl() {
  grep -qE 'libGLX|libGL\.so|_dri\.so|libLLVM' "/proc/$game/maps"
}

# Differing pixels between the window and EXPECTED (a picture of the
# window's size); "none" when the window cannot be read.
differs_from() {
  timeout 10 import -window "$id" "$work/grab.png" 2>/dev/null || { echo none; return; }
  compare -metric AE "$work/grab.png" "$1" null: 2>&1
}

# Waits up to 5 s for the window to show EXPECTED; says what it showed last.
shows() {
  local got=none
  for _ in $(seq 25); do
    got=$(differs_from "$1")
    [ "$got" = 0 ] && return 0
    sleep 0.2
  done
  fail "$2: $got pixels differ"
  return 1
}

# The frame at SCALE, centred in a window of W x H, black around it.
centred() {  # centred FRAME SCALE W H OUT
  local x=$(((${3} - 620 * $2) / 2)) y=$(((${4} - 440 * $2) / 2))
  convert -size "${3}x${4}" xc:black "$work/$1-$2.png" -geometry "+$x+$y" -composite "$5"
}

# One way of drawing on one screen: SCALE is the multiple the window opens
# at, RESIZE the size it is then given (W H), SCALE_AFTER the multiple there.
check_way() {  # check_way NAME ASKED OPENGL SCALE W H SCALE_AFTER
  local name=$1 asked=$2 opengl=$3 scale=$4 w=$5 h=$6 after=$7
  case_name="$name at ${scale}x"
  start_game "$asked" || return
  sleep 0.5
  if [ "$opengl" = yes ]; then
    loads_opengl || fail "OpenGL is not loaded"
  else
    loads_opengl && fail "OpenGL is loaded: $(grep -oE '[^/]*(libGL|_dri|LLVM)[^ ]*' "/proc/$game/maps" | sort -u | tr '\n' ' ')"
  fi
  centred course "$scale" $((620 * scale)) $((440 * scale)) "$work/expected.png"
  shows "$work/expected.png" "the course screen"
  xdotool windowsize "$id" "$w" "$h"
  centred course "$after" "$w" "$h" "$work/expected.png"
  shows "$work/expected.png" "the course screen resized to $w x $h"
  # A click lands where the frame shows: fibre's button (445, 330 in the
  # frame), then Enter starts fibre.
  xdotool mousemove --window "$id" $(((w - 620 * after) / 2 + 445 * after)) \
    $(((h - 440 * after) / 2 + 330 * after)) click 1
  xdotool windowfocus "$id" 2>/dev/null
  sleep 0.3
  xdotool key Return
  local caption
  caption=$(caption_becomes "Fendra - 光コース")
  [ "$caption" = "Fendra - 光コース" ] || fail "a click on fibre and Enter gave \"$caption\""
  stop_game

  start_game "$asked" --replay "$replay" || return
  centred last "$scale" $((620 * scale)) $((440 * scale)) "$work/expected.png"
  local same=""
  for _ in $(seq 60); do
    sleep 0.5
    [ "$(differs_from "$work/expected.png")" = 0 ] && { same=yes; break; }
  done
  [ -n "$same" ] || fail "the replay never rested on its last frame ($(differs_from "$work/expected.png") pixels differ)"
  stop_game
}

start_display 1024x768x24
check_way "software (the display's choice)" "" no 1 1000 700 1
check_way "software (asked)" software no 1 1000 700 1
check_way "OpenGL (asked)" gpu yes 1 1000 700 1
start_display 1600x1200x24
check_way "software (the display's choice)" "" no 2 1400 1000 2
check_way "software (asked)" software no 2 1400 1000 2
check_way "OpenGL (asked)" gpu yes 2 1400 1000 2

# A 16-bit screen keeps 5, 6 and 5 bits of red, green and blue: the window
# must hold the frame's pixels cut to those, read from the server's own dump.
start_display 1024x768x16
case_name="software on a 16-bit screen"
if start_game software; then
  sleep 1
  loads_opengl && fail "OpenGL is loaded"
  xwd -id "$id" -out "$work/grab.xwd"
  far=$(python3 - "$work/grab.xwd" "$work/course.rgba" <<'PY'
import struct, sys
dump = open(sys.argv[1], "rb").read()
frame = open(sys.argv[2], "rb").read()
h = struct.unpack(">25I", dump[:100])
width, height, order, bits, pitch = h[4], h[5], h[7], h[11], h[12]
start = h[0] + h[19] * 12  # the header, then the colour map
if (width, height, bits, h[14:17]) != (620, 440, 16, (0xF800, 0x7E0, 0x1F)):
    print("a dump of", width, "x", height, "at", bits, "bits")
    sys.exit()
differ = 0
for y in range(440):
    for x in range(620):
        at = start + y * pitch + 2 * x
        pixel = struct.unpack("<H" if order == 0 else ">H", dump[at:at + 2])[0]
        r, g, b = frame[(y * 620 + x) * 4:(y * 620 + x) * 4 + 3]
        differ += pixel != ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
print(differ)
PY
)
  [ "$far" = 0 ] || fail "$far pixels differ from the frame's cut to 16 bits"
  stop_game
fi

# A replay whose game parts from its file (the corpus's file of other
# rules, which parts at its first checkpoint): the caption gives the step
# instead of the file's score, and the window shows the box that says so,
# as the painters draw it; closed, the replay goes on as this build plays it.
parted="$(dirname "$replay")/../bad/other-rules.replay"
"$reference_frames" replay "$parted" "$work/parted.rgba" || { echo "no parted frame"; exit 1; }
convert -size 620x440 -depth 8 "rgba:$work/parted.rgba" -alpha off "$work/parted-1.png"
start_display 1024x768x24
case_name="a replay that parts from its file"
if start_game software --replay "$parted"; then
  want="Fendra - ISDNコース（リプレイ：ステップ 100 で記録から外れました）"
  caption=$(caption_becomes "$want")
  [ "$caption" = "$want" ] || fail "the caption is \"$caption\""
  shows "$work/parted-1.png" "the box that says where it parted"
  xdotool windowfocus "$id" 2>/dev/null
  sleep 0.3
  xdotool key Return
  sleep 1
  [ "$(differs_from "$work/parted-1.png")" != 0 ] || fail "Enter left the box up"
  caption=$(xdotool getwindowname "$id")
  [ "$caption" = "$want" ] || fail "after the box, the caption is \"$caption\""
  stop_game
fi

[ "$failures" = 0 ] && echo "window-test: all good" || echo "window-test: $failures failures"
[ "$failures" = 0 ]
