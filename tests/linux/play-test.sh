#!/usr/bin/env bash
# Plays the Linux program end to end under an Xvfb of its own, as a person
# would: the course screen, Enter, the course's caption, the arrow keys
# moving the bar (read from a grab of the window), Alt+F4 saving the score,
# and a second start that brings the first copy forward and ends with 0;
# then the language each locale and --lang choose, read from the caption;
# then a game's replay watched to the game's last frame; then a day's game
# (--daily) and the line it gives to share.
# Usage: play-test.sh FENDRA [DATA_HOME]  (DATA_HOME: where XDG_DATA_HOME
# points; a scratch folder by default)
set -uo pipefail
fendra=$1
data=${2:-}
work=$(mktemp -d)
[ -n "$data" ] || data="$work/data"
export XDG_DATA_HOME="$data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Xvfb picks a free display itself and names it when it is ready; without
# -noreset it would reset when its last client leaves, and a client coming
# just then would find no display.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(head -1 "$work/display")
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
xdpyinfo >/dev/null 2>&1 || { echo "play-test: the display :$display did not come up"; exit 1; }

# Waits up to 15 s for a window whose title starts with $1; prints its id.
window_titled() {
  for _ in $(seq 150); do
    for id in $(xdotool search --name '^Fendra' 2>/dev/null); do
      case "$(xdotool getwindowname "$id")" in "$1"*) echo "$id"; return 0 ;; esac
    done
    sleep 0.1
  done
  return 1
}

# Presses the key $1 in the window in front; the program ($2) must end
# within 10 s, with 0.
key_ends() {
  xdotool key "$1"
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    fail "$1 did not end $2"
    return
  fi
  wait "$game"
  local code=$?
  game=""
  [ "$code" = 0 ] || fail "$2 ended with $code"
}

# The leftmost column of the bar's red (255, 0, 0) in a grab of the window,
# between the rows of computers (whose lamps are red too). The screen holds
# the frame once.
bar_left() {
  [ -n "$1" ] && timeout 10 import -window "$1" "$work/grab.png" 2>/dev/null &&
    convert "$work/grab.png" -crop 620x290+0+100 +repage -fill black +opaque '#FF0000' \
      -fill white -opaque '#FF0000' -trim -format '%X' info: 2>/dev/null | tr -d '+'
}

env LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$fendra" >"$work/out.txt" 2>&1 &
game=$!
course=$(window_titled "Fendra - モード選択") || fail "no course screen on :$display ($(xdpyinfo >/dev/null 2>&1 && echo up)): $(head -3 "$work/out.txt")"
xdotool windowfocus "$course" 2>/dev/null
sleep 0.3
xdotool key Return
playing=$(window_titled "Fendra - ダイヤルアップ コース") || fail "Enter did not start dial-up"
# READY and GO take three seconds; the bar moves from GO on.
sleep 3.5
before=$(bar_left "$playing")
xdotool keydown Left
sleep 1
xdotool keyup Left
after=$(bar_left "$playing")
echo "bar: left edge at $before, then $after"
if [ -z "$before" ] || [ -z "$after" ] || [ "$after" -ge "$before" ]; then
  fail "the left arrow did not move the bar"
fi

# A second start: the first comes forward, the second ends with 0.
xclock -geometry 200x200+0+0 >/dev/null 2>&1 &
clock=$!
sleep 1
xdotool windowfocus "$(xdotool search --class xclock | head -1)" 2>/dev/null
sleep 0.3
timeout 20 env LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$fendra" >"$work/second.txt" 2>&1
code=$?
[ "$code" = 0 ] || fail "the second start ended with $code"
sleep 0.5
[ "$(xdotool getwindowfocus)" = "$playing" ] || fail "the first copy did not come forward"
kill "$clock" 2>/dev/null
[ -s "$work/second.txt" ] && fail "the second start printed: $(cat "$work/second.txt")"

key_ends alt+F4 "the game"
grep -q $'^DIALUP=[0-9]*\r$' "$data/fendra/wallo.ini" 2>/dev/null ||
  fail "no dial-up score in $data/fendra/wallo.ini"
[ -s "$work/out.txt" ] && fail "the game printed: $(head -5 "$work/out.txt")"

# The language: Japanese where the locale names it, English otherwise;
# --lang before both. Each start ends at TERM with 0.
while IFS='|' read -r settings args caption; do
  # shellcheck disable=SC2086  # the settings and arguments are words
  env LC_ALL= LC_MESSAGES= LANG= $settings "$fendra" $args >"$work/lang.txt" 2>&1 &
  game=$!
  window=$(window_titled "$caption") || fail "$settings $args: no \"$caption\" ($(head -2 "$work/lang.txt"))"
  if [ "$caption" = "Fendra - Choose a course" ] && [ -n "$window" ]; then
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.3
    xdotool key Return
    window_titled "Fendra - Dial-up course" >/dev/null || fail "$settings $args: no English game caption"
  fi
  kill -TERM "$game"
  wait "$game"
  code=$?
  game=""
  [ "$code" = 0 ] || fail "$settings $args: ended with $code at TERM"
done <<'CASES'
LANG=en_US.UTF-8||Fendra - Choose a course
LANG=C||Fendra - Choose a course
LANG=ja_JP.UTF-8|--lang en|Fendra - Choose a course
LANG=en_US.UTF-8|--lang ja|Fendra - モード選択
LANG=en_US.UTF-8 LC_ALL=ja_JP.UTF-8||Fendra - モード選択
LANG=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8||Fendra - モード選択
CASES

# A game's replay, watched: its caption says so, and it comes to rest on
# the frame the game last showed. The game is stopped behind another
# window (no step is taken there), grabbed, and ended by TERM.
env LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$fendra" >"$work/game.txt" 2>&1 &
game=$!
course=$(window_titled "Fendra - モード選択") || fail "no course screen for the replay's game"
xdotool windowfocus "$course" 2>/dev/null
sleep 0.3
xdotool key f Return
playing=$(window_titled "Fendra - 光コース") || fail "no fibre game"
sleep 4
xdotool keydown Left
sleep 0.5
xdotool keyup Left
xclock -geometry 200x200+0+0 >/dev/null 2>&1 &
clock=$!
sleep 1
xdotool windowfocus "$(xdotool search --class xclock | head -1)" 2>/dev/null
sleep 0.5
timeout 10 import -window "$playing" "$work/last.png" 2>/dev/null || fail "no grab of the game"
kill -TERM "$game"
wait "$game"
game=""
kill "$clock" 2>/dev/null
replay=$(ls "$data"/fendra/replays/ftth-*.replay 2>/dev/null | head -1)
if [ -z "$replay" ]; then
  fail "the fibre game left no replay"
else
  score=$(basename "$replay" | cut -d- -f2)
  ini=$(cat "$data/fendra/wallo.ini")
  kept=$(ls "$data"/fendra/replays)
  env LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$fendra" --replay "$replay" >"$work/replay.txt" 2>&1 &
  game=$!
  watched=$(window_titled "Fendra - 光コース（リプレイ、${score}点）") ||
    fail "no replay caption ($(head -2 "$work/replay.txt"))"
  xdotool windowfocus "$watched" 2>/dev/null
  xdotool keydown Right  # eight steps a tick
  same=""
  for _ in $(seq 40); do
    sleep 0.5
    timeout 10 import -window "$watched" "$work/watched.png" 2>/dev/null || continue
    if [ "$(compare -metric AE "$work/last.png" "$work/watched.png" null: 2>&1)" = 0 ]; then
      same=yes
      break
    fi
  done
  xdotool keyup Right
  [ -n "$same" ] || fail "the replay never showed the game's last frame"
  key_ends Escape "the replay"
  [ "$(cat "$data/fendra/wallo.ini")" = "$ini" ] || fail "watching the replay wrote the scores"
  [ "$(ls "$data"/fendra/replays)" = "$kept" ] || fail "watching kept a replay: $(ls "$data"/fendra/replays)"
fi

# A day's game: at once on the playfield, the day and its course in the
# caption; ended by Alt+F4, its replay kept with the day's course and seed
# (2027-01-01: fibre, 2724032717), and one line on stdout to share whose
# link holds that replay.
env LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$fendra" --daily=2027-01-01 >"$work/daily.txt" \
  2>"$work/daily-said.txt" &
game=$!
daily=$(window_titled "Fendra - Today's game, 2027-01-01, Fibre course") ||
  fail "no caption of the day's game ($(head -2 "$work/daily-said.txt"))"
xdotool windowfocus "$daily" 2>/dev/null
sleep 4
xdotool keydown Right
sleep 0.5
xdotool keyup Right
key_ends alt+F4 "the day's game"
shared=$(cat "$work/daily.txt")
case "$shared" in
  "Fendra 2027-01-01 · Fibre · "*" points https://"*"/#replay="*) ;;
  *) fail "the line to share: $shared" ;;
esac
python3 - "$shared" "$data/fendra/replays" <<'CHECK' || fail "the shared link's replay"
import base64, os, sys
link = sys.argv[1].rsplit("#replay=", 1)[1].strip()
replay = base64.urlsafe_b64decode(link + "=" * (-len(link) % 4))
assert replay[8] == 3, "course %d" % replay[8]
assert int.from_bytes(replay[9:13], "little") == 2724032717, "another seed"
score = int(sys.argv[1].split(" · ")[2].split()[0].replace(",", ""))
assert int.from_bytes(replay[-12:-8], "little") == score, "another score"
kept = [f for f in os.listdir(sys.argv[2]) if open(os.path.join(sys.argv[2], f), "rb").read() == replay]
assert kept, "not the replay kept"
CHECK

[ "$failures" = 0 ] && echo "play-test: all good" || echo "play-test: $failures failures"
[ "$failures" = 0 ]
