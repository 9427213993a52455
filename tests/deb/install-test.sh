#!/usr/bin/env bash
# The Linux package as a player meets it: build it, let lintian judge it,
# install it with apt-get, and as a new ordinary user start `fendra` under a
# private Xvfb twice: the first start makes the user's Wine prefix, plays a
# game that is closed at once and leaves wallo.ini under the user's
# ~/.local/share/fendra; the second reuses the prefix. A second user then
# plays with a prefix and scores of their own. Then the package and the
# users are removed again.
# Usage: install-test.sh BUILD_BIN   (exit 77: skipped, no way to install)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "$1")
version=$("$root/scripts/version.sh")
deb="$root/dist/fendra_${version}_all.deb"
user="fendra-test"
other="fendra-test2"  # a second player on the same machine
work=$(mktemp -d)
chmod 755 "$work"

SUDO=""
if [ "$(id -u)" != 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "deb: skipped: installing a package needs root or sudo without a password" >&2
    exit 77
  fi
  SUDO="sudo"
fi

fail() {
  echo "deb: FAILED: $*" >&2
  for log in "$work"/start-*.log; do [ -f "$log" ] && sed "s|^|$(basename "$log"): |" "$log" >&2; done
  exit 1
}

xvfb_pid=""
cleanup() {
  for name in "$user" "$other"; do
    id "$name" >/dev/null 2>&1 || continue
    $SUDO pkill -KILL -u "$name" 2>/dev/null
    for _ in $(seq 50); do pgrep -u "$name" >/dev/null || break; sleep 0.1; done
    $SUDO userdel -r "$name" 2>/dev/null
  done
  dpkg-query -W fendra >/dev/null 2>&1 && $SUDO apt-get remove --purge -y -qq fendra >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

dpkg-query -W -f='${Status}' fendra 2>/dev/null | grep -q "install ok installed" &&
  fail "fendra is installed already: this test would remove it"
for name in "$user" "$other"; do
  id "$name" >/dev/null 2>&1 && fail "the user $name exists already"
done

"$root/scripts/make-deb.sh" "$bin" "$version" "$deb" >/dev/null || fail "make-deb.sh"
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$work/lintian.txt")"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.txt" 2>&1 ||
  fail "apt-get install: $(tail -5 "$work/apt.txt")"
[ -x /usr/games/fendra ] || fail "no /usr/games/fendra"
[ -f /usr/share/applications/fendra.desktop ] || fail "no menu entry"
$SUDO useradd -m -s /bin/bash "$user" || fail "useradd"
home=$(getent passwd "$user" | cut -d: -f6)
data="$home/.local/share/fendra"

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

# Starts fendra as a user (the first one unless named), in the background;
# its output goes to start-N.log.
start() {
  local name=${2:-$user}
  local dir
  dir=$(getent passwd "$name" | cut -d: -f6)
  $SUDO runuser -u "$name" -- env -i HOME="$dir" USER="$name" DISPLAY="$DISPLAY" \
    PATH=/usr/games:/usr/bin:/bin fendra >"$work/start-$1.log" 2>&1 &
  launcher=$!
}
# The X window with this title, waited for up to $2 seconds.
find_window() {
  for _ in $(seq $(($2 * 5))); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# A key for a window: with no window manager, keys go where the pointer is.
key_to() {
  xdotool mousemove --window "$1" 20 20
  sleep 0.3
  xdotool key "$2"
}
wait_exit() {
  for _ in $(seq 150); do kill -0 "$launcher" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$launcher" 2>/dev/null && fail "fendra did not end"
  wait "$launcher"
}

# A user's first start (start number $1, user $2, data folder $3): the
# prefix is made, a dial-up game opens and is closed at once, and the user's
# wallo.ini holds DIALUP=0.
first_game() {
  start "$1" "$2"
  dialog=$(find_window "Fendra - モード選択" 180) || fail "no course dialog for $2"
  key_to "$dialog" Return
  game=$(find_window "Fendra - ダイヤルアップ コース" 30) || fail "Start opened no game window for $2"
  sleep 1
  key_to "$game" alt+F4
  wait_exit || fail "the first start of $2 ended with $?"
  grep -q "making the prefix" "$work/start-$1.log" || fail "$2 got no prefix of their own"
  [ -f "$3/prefix/system.reg" ] || fail "no Wine prefix under $3"
  tr -d '\r' <"$3/game/wallo.ini" 2>/dev/null | grep -qx "DIALUP=0" ||
    fail "no DIALUP=0 in $3/game/wallo.ini"
  [ "$(stat -c %U "$3/game/wallo.ini")" = "$2" ] || fail "wallo.ini is not $2's"
}

first_game 1 "$user" "$data"

# Second start: the same prefix, the dialog comes at once; Escape leaves.
sleep 1
start 2
dialog=$(find_window "Fendra - モード選択" 30) || fail "no course dialog on the second start"
key_to "$dialog" Escape
wait_exit || fail "the second start ended with $?"
grep -q "making the prefix" "$work/start-2.log" && fail "the second start made the prefix again"
[ -f "$data/prefix/.fendra-ready" ] || fail "the prefix lost its mark"

# A second player keeps scores of their own: the first one's 500 stays
# theirs, and the second one's first game writes 0 in a file of their own.
printf '[HISCORE]\r\nDIALUP=500\r\n' | $SUDO tee "$data/game/wallo.ini" >/dev/null
$SUDO useradd -m -s /bin/bash "$other" || fail "useradd $other"
other_data="$(getent passwd "$other" | cut -d: -f6)/.local/share/fendra"
first_game 3 "$other" "$other_data"
tr -d '\r' <"$data/game/wallo.ini" | grep -qx "DIALUP=500" || fail "$user's score changed"

# Without a display, or without Wine on the path, it says why and fails.
$SUDO runuser -u "$user" -- env -i HOME="$home" PATH=/usr/games:/usr/bin:/bin fendra \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err" && fail "fendra without a display exited 0"
grep -q "no display" "$work/nodisplay.err" || fail "without a display it did not say so"
$SUDO runuser -u "$user" -- env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/games \
  /bin/bash /usr/games/fendra >"$work/nowine.out" 2>"$work/nowine.err" &&
  fail "fendra without Wine exited 0"
grep -q "Wine is missing" "$work/nowine.err" || fail "without Wine it did not say so"

echo "deb: lintian clean; installed; $user played from $data; prefix reused; $other kept apart"
