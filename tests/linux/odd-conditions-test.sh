#!/usr/bin/env bash
# The Linux program under odd conditions, each case with real files, FIFOs
# and links in a scratch folder, under an Xvfb of its own with no window
# manager (or SDL's dummy video where no window is needed): none may hang,
# signal a process that is not the game, lower a stored high score or
# write outside the data folder, and each says what happened.
# Usage: odd-conditions-test.sh FENDRA REFERENCE_FRAMES LOCK_FAILS_SO
set -uo pipefail
fendra=$1
reference_frames=$2
lock_fails=$3
work=$(mktemp -d)
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }
# Messages in English, unless a case asks for another locale.
export LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
export SDL_AUDIODRIVER=dummy

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
xdpyinfo >/dev/null 2>&1 || { echo "odd-conditions: the display $DISPLAY did not come up"; exit 1; }

# A fresh data home for each case: $data/fendra holds the files.
fresh() {
  case_name=$1
  data="$work/$1"
  mkdir -p "$data/fendra"
  export XDG_DATA_HOME="$data"
}

# Starts the program in the background (arguments: the command); $game is
# its process, its stderr in $data/err.txt.
start() {
  "$@" 2>"$data/err.txt" &
  game=$!
  pids+=("$game")
}

# The program's window, once it shows one (up to 15 s).
window_of() {
  for _ in $(seq 150); do
    local id
    id=$(xdotool search --pid "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Keys to a process's window, as a person at the keyboard types them.
keys() {
  local pid=$1 id
  shift
  id=$(window_of "$pid") || { fail "no window"; return 1; }
  xdotool windowfocus "$id" 2>/dev/null
  sleep 0.3
  xdotool key "$@"
}

# True when the process ends within $2 seconds; its status in $ended.
ends_within() {
  local tenths=$(($2 * 10))
  for _ in $(seq "$tenths"); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 1
  fi
  wait "$1"
  ended=$?
  return 0
}

said() { grep -qF -- "$1" "$data/err.txt" || fail "did not say \"$1\": $(head -3 "$data/err.txt")"; }

# TERM ends the program within a second, with 0.
term_ends() {
  kill -TERM "$game"
  ends_within "$game" 1 || { fail "still running a second after TERM (killed)"; return; }
  [ "$ended" = 0 ] || fail "ended with $ended at TERM"
}

# --- a FIFO named wallo.ini: read when the high scores are shown, and
# --- written at the save that TERM asks for.
fresh fifo-at-start
mkfifo "$data/fendra/wallo.ini"
start "$fendra"
keys "$game" h
sleep 0.5
term_ends
said "fendra: the high scores cannot be read from $data/fendra/wallo.ini: it is a FIFO (named pipe), not a plain file"

fresh fifo-at-save
start "$fendra"
keys "$game" Return
sleep 1
mkfifo "$data/fendra/wallo.ini"
term_ends
said "was not saved in $data/fendra/wallo.ini: it is a FIFO (named pipe), not a plain file; the old scores are intact"

# --- started with stdin, stdout and stderr closed: they are /dev/null, so
# --- nothing lands in the lock file or the display's connection.
fresh closed-streams
"$fendra" <&- >&- 2>&- &
game=$!
pids+=("$game")
keys "$game" Return
sleep 1
for fd in 0 1 2; do
  target=$(readlink "/proc/$game/fd/$fd")
  [ "$target" = /dev/null ] || fail "fd $fd is $target, not /dev/null"
done
kill -TERM "$game"
if ends_within "$game" 2; then
  [ "$ended" = 0 ] || fail "ended with $ended at TERM"
else
  fail "still running two seconds after TERM (killed)"
fi
grep -q $'^DIALUP=0\r$' "$data/fendra/wallo.ini" || fail "the game's score was not saved"

# --- the lock cannot be had: two copies play side by side, and the stored
# --- high score stays the larger. Root opens any file, so as root the
# --- copies run as nobody, from a copy of the program nobody may read.
as_player=()
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$work/bin"
  cp "$fendra" "$(dirname "$fendra")/wallo.ogg" "$work/bin/" 2>/dev/null
  player_fendra="$work/bin/$(basename "$fendra")"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  player_fendra=$fendra
fi
while IFS='|' read -r name setup reason; do
  fresh "$name"
  printf '[HISCORE]\r\nDIALUP=10\r\n' >"$data/fendra/wallo.ini"
  chmod 666 "$data/fendra/wallo.ini"
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$data"
  (cd "$data/fendra" && eval "$setup")
  start "${as_player[@]}" "$player_fendra"
  first=$game
  cp "$data/err.txt" "$data/first.txt"
  start "${as_player[@]}" "$player_fendra"
  second=$game
  keys "$first" Return
  keys "$second" Return
  sleep 1
  kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null || fail "the two copies did not both play"
  # The first copy's save of a new high score, while the second plays on.
  printf '[HISCORE]\r\nDIALUP=100\r\n' >"$data/fendra/wallo.ini"
  game=$second
  term_ends
  game=$first
  term_ends
  grep -q $'^DIALUP=100\r$' "$data/fendra/wallo.ini" ||
    fail "the stored high score went down: $(tr -d '\r' <"$data/fendra/wallo.ini" | tr '\n' ' ')"
  said "fendra.lock cannot be locked: $reason; playing without the guard against a second copy"
done <<'CASES'
lock-not-ours|if [ "$(id -u)" = 0 ]; then touch fendra.lock; chown 0:0 fendra.lock; chmod 600 fendra.lock; else touch fendra.lock; chmod 000 fendra.lock; fi|Permission denied
read-only-folder|chmod 555 .|Permission denied
CASES

# --- the lock service fails (ENOLCK): the program plays without the lock,
# --- and signals no one, not even the process whose id the file names.
fresh lock-service-down
sleep 60 &
stranger=$!
pids+=("$stranger")
echo "$stranger" >"$data/fendra/fendra.lock"
start env LD_PRELOAD="$lock_fails" ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$fendra"
window_of "$game" >/dev/null || fail "no window"
kill -0 "$stranger" 2>/dev/null || fail "the process named in the lock file was killed"
term_ends
said "fendra.lock cannot be locked: No locks available; playing without the guard against a second copy"

# --- the lock held by a process that is not the game: it is not signalled
# --- (SIGUSR1 would end it), and the program says why it ends.
fresh lock-held-by-another
python3 -c '
import fcntl, os, sys, time
lock = open(sys.argv[1], "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
lock.write("%d\n" % os.getpid()); lock.flush()
print("held", flush=True)
time.sleep(60)' "$data/fendra/fendra.lock" >"$data/holder.txt" &
holder=$!
pids+=("$holder")
for _ in $(seq 50); do grep -q held "$data/holder.txt" 2>/dev/null && break; sleep 0.1; done
start "$fendra"
ends_within "$game" 10 || fail "did not end"
[ "${ended:-}" = 0 ] || fail "ended with ${ended:-nothing}"
kill -0 "$holder" 2>/dev/null || fail "the process that holds the lock was signalled"
said "fendra: another copy holds $data/fendra/fendra.lock but cannot be called forward"

# --- a display that is named but cannot be reached, by name.
fresh no-such-display
start env DISPLAY=:987 WAYLAND_DISPLAY= "$fendra"
ends_within "$game" 10 || fail "did not end"
[ "${ended:-}" = 1 ] || fail "ended with ${ended:-nothing}"
said "the display DISPLAY=:987 cannot be opened"

# --- a long data folder (1,240 characters) is used whole: the lock lands
# --- under it, and nothing of a cut-off name beside it.
fresh long-data-home
long="$data"
while [ ${#long} -lt 1240 ]; do long="$long/$(printf 'd%.0s' $(seq 200))"; done
long=${long:0:1240}
mkdir -p "$long"
XDG_DATA_HOME="$long" start env SDL_VIDEODRIVER=dummy "$fendra"
for _ in $(seq 100); do [ -s "$long/fendra/fendra.lock" ] && break; sleep 0.1; done
[ -s "$long/fendra/fendra.lock" ] || fail "no lock under the whole data folder"
term_ends
[ "$(find "$data" -name fendra -type d | wc -l)" = 2 ] ||
  fail "a fendra folder elsewhere: $(find "$data" -name fendra -type d | tr '\n' ' ')"

# --- nohup: HUP stays ignored; TERM still ends the game.
fresh nohup
start env SDL_VIDEODRIVER=dummy nohup "$fendra"
for _ in $(seq 100); do [ -s "$data/fendra/fendra.lock" ] && break; sleep 0.1; done
kill -HUP "$game"
sleep 0.5
kill -0 "$game" 2>/dev/null || fail "HUP ended the game under nohup"
term_ends

# --- a normal game prints nothing on stderr, with whatever sound the
# --- machine has (none here: ALSA finds no card).
fresh quiet
start env -u SDL_AUDIODRIVER "$fendra"
keys "$game" Return
sleep 1.5
term_ends
[ -s "$data/err.txt" ] && fail "printed: $(head -3 "$data/err.txt")"

# --- usage: each error in its own words with status 2; help and version
# --- that cannot be written end with 1; a terminal that is not UTF-8 is
# --- told in English.
fresh usage
while IFS='|' read -r settings args status words; do
  # shellcheck disable=SC2086  # the settings and arguments are words
  env $settings "$fendra" $args >"$data/out.txt" 2>"$data/err.txt"
  got=$?
  [ "$got" = "$status" ] || fail "$settings fendra $args: ended with $got, not $status"
  if [ -n "$words" ]; then
    grep -qF -- "$words" "$data/err.txt" ||
      fail "$settings fendra $args: said \"$(head -1 "$data/err.txt")\", not \"$words\""
  fi
done <<'CASES'
|--lang|2|fendra: --lang needs a language (ja or en)
|--lang=|2|fendra: --lang needs a language (ja or en)
|--lang fr|2|fendra: unknown language fr (ja or en)
|--help --version|2|fendra: --help and --version cannot be given together
|--fullscreen|2|fendra: unknown option --fullscreen (try fendra --help)
|-- extra|2|fendra: unexpected argument extra (try fendra --help)
|--version --|0|
LANG=ja_JP.UTF-8|--lang|2|fendra: --lang には言語（ja か en）が必要です
LANG=ja_JP.eucJP|--lang|2|fendra: --lang needs a language (ja or en)
LANG=ja_JP.SJIS|--bogus|2|fendra: unknown option --bogus (try fendra --help)
CASES
for asked in --help --version; do
  "$fendra" $asked >/dev/full 2>"$data/err.txt"
  got=$?
  [ "$got" = 1 ] || fail "fendra $asked >/dev/full: ended with $got, not 1"
  said "fendra: cannot write to the standard output: No space left on device"
done

# --- full screen and back with no window manager, by F11 and by
# --- Alt+Enter: the window shows the painter's frame, centred, each time;
# --- and a window made far larger than any screen is brought back.
fresh fullscreen
"$reference_frames" course "$data/course.rgba"
convert -size 620x440 -depth 8 rgba:"$data/course.rgba" -alpha off "$data/course.png"
# Differing pixels between the window's grab, cut at X,Y, and the frame.
frame_differs() {
  import -window root "$data/grab.png" 2>/dev/null &&
    convert "$data/grab.png" -crop "620x440+$1+$2" +repage "$data/cut.png" &&
    compare -metric AE "$data/cut.png" "$data/course.png" null: 2>&1
}
start env LANG=ja_JP.UTF-8 "$fendra"
id=$(window_of "$game") || fail "no window"
sleep 0.5
place() { xdotool getwindowgeometry --shell "$id" | tr '\n' ' '; }
while read -r toggle; do
  xdotool windowfocus "$id" 2>/dev/null
  sleep 0.3
  xdotool key "$toggle"
  sleep 1
  # Full screen on 1024 x 768: the frame once, centred.
  [ "$(frame_differs 202 164)" = 0 ] || fail "$toggle: the full-screen frame differs ($(place))"
  xdotool key "$toggle"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH x $HEIGHT" = "620 x 440" ] || fail "$toggle again: the window is $WIDTH x $HEIGHT"
  [ "$(frame_differs "$X" "$Y")" = 0 ] || fail "$toggle again: the frame differs ($(place))"
done <<'CASES'
F11
alt+Return
CASES
xdotool windowsize "$id" 32767 32767
sleep 2
kill -0 "$game" 2>/dev/null || fail "a window of 32767 x 32767 ended the program"
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] || fail "the window stayed $WIDTH x $HEIGHT"
term_ends

[ "$failures" = 0 ] && echo "odd-conditions: all good" || echo "odd-conditions: $failures failures"
[ "$failures" = 0 ]
