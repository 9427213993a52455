#!/usr/bin/env bash
# The Debian packages as players and operators meet them: build both with
# debhelper (scripts/build-deb.sh), let lintian and appstreamcli judge them,
# install the game with apt-get (no Wine, nothing of i386) and as a new
# ordinary user play it end to end under a private Xvfb
# (tests/linux/play-test.sh: the course screen, Enter, the arrow keys, a
# second start, Alt+F4 saving the score in the user's data folder); the
# program says why when there is no display. Then install the world table's
# service and run it as its unit would, alone and behind nginx
# (tests/deb/service-test.py). Then the packages and the users are removed
# again.
# Usage: install-test.sh   (exit 77: skipped, no way to install)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$("$root/scripts/version.sh")
arch=$(dpkg --print-architecture)
deb="$root/dist/fendra_${version}_${arch}.deb"
board_deb="$root/dist/fendra-board_${version}_${arch}.deb"
user="fendra-test"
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
  exit 1
}

cleanup() {
  if id "$user" >/dev/null 2>&1; then
    $SUDO pkill -KILL -u "$user" 2>/dev/null
    for _ in $(seq 50); do pgrep -u "$user" >/dev/null || break; sleep 0.1; done
    $SUDO userdel -r "$user" 2>/dev/null
  fi
  for package in fendra fendra-board; do
    dpkg-query -W "$package" >/dev/null 2>&1 &&
      $SUDO apt-get remove --purge -y -qq "$package" >/dev/null 2>&1
  done
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

for package in fendra fendra-board; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
    fail "$package is installed already: this test would remove it"
done
id "$user" >/dev/null 2>&1 && fail "the user $user exists already"

"$root/scripts/build-deb.sh" "$arch" >"$work/build.txt" 2>&1 || fail "build-deb.sh: $(cat "$work/build.txt")"
lintian --fail-on error,warning "$deb" "$board_deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$work/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *wine* | *i386*) fail "it depends on Wine: $depends" ;; esac
case "$depends" in *libsdl2*libvorbisfile*) ;; *) fail "SDL2 and libvorbisfile not among $depends" ;; esac
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.txt" 2>&1 ||
  fail "apt-get install: $(tail -5 "$work/apt.txt")"
[ -x /usr/games/fendra ] || fail "no /usr/games/fendra"
[ -f /usr/share/games/fendra/wallo.ogg ] || fail "no tune"
[ -f /usr/share/applications/fendra.desktop ] || fail "no menu entry"
appstreamcli validate --no-net /usr/share/metainfo/org.example.fendra.metainfo.xml \
  >"$work/appstream.txt" 2>&1 || fail "appstreamcli: $(cat "$work/appstream.txt")"
[ "$(/usr/games/fendra --version)" = "fendra $version" ] || fail "fendra --version says otherwise"

$SUDO useradd -m -s /bin/bash "$user" || fail "useradd"
home=$(getent passwd "$user" | cut -d: -f6)
cp "$root/tests/linux/play-test.sh" "$work/"
$SUDO runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/games:/usr/bin:/bin \
  SDL_AUDIODRIVER=dummy "$work/play-test.sh" /usr/games/fendra "$home/.local/share" \
  >"$work/play.txt" 2>&1
grep -q "play-test: all good" "$work/play.txt" || fail "play-test: $(cat "$work/play.txt")"
[ "$(stat -c %U "$home/.local/share/fendra/wallo.ini")" = "$user" ] || fail "wallo.ini is not $user's"

$SUDO runuser -u "$user" -- env -i HOME="$home" PATH=/usr/games:/usr/bin:/bin fendra \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err" && fail "fendra without a display exited 0"
grep -q "no display" "$work/nodisplay.err" || fail "without a display it did not say so"

board_depends=$(dpkg-deb -f "$board_deb" Depends)
case "$board_depends" in *libpqxx*libsqlite3*) ;; *) fail "libpqxx and libsqlite3 not among $board_depends" ;; esac
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$board_deb" >"$work/apt.txt" 2>&1 ||
  fail "apt-get install fendra-board: $(tail -5 "$work/apt.txt")"
[ "$(stat -c %a /etc/fendra-board/board.conf)" = 644 ] || fail "board.conf is not 644"
grep -qx /etc/fendra-board/board.conf /var/lib/dpkg/info/fendra-board.conffiles ||
  fail "board.conf is not a conffile"
$SUDO python3 "$root/tests/deb/service-test.py" "$root/tests/replays/corpus" >"$work/service.txt" 2>&1 ||
  fail "service-test: $(cat "$work/service.txt")"
exposure=$(sed -n 's/^.*exposure: //p' "$work/service.txt")

echo "deb: both lintian clean, AppStream valid, installed without Wine ($depends); $user played;"
echo "deb: the service ran as its unit would (exposure $exposure), alone and behind nginx"
