#!/usr/bin/env bash
# The Debian packages cross-built for another architecture (make deb
# ARCH=arm64): both built by debhelper, lintian clean, each program that
# architecture's, and their dependencies that architecture's libraries.
# Usage: cross-test.sh ARCH
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1
version=$("$root/scripts/version.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "cross-deb: FAILED: $*" >&2
  exit 1
}

"$root/scripts/build-deb.sh" "$arch" >"$work/build.txt" 2>&1 || fail "build-deb.sh: $(cat "$work/build.txt")"
game="$root/dist/fendra_${version}_${arch}.deb"
board="$root/dist/fendra-board_${version}_${arch}.deb"
lintian --fail-on error,warning "$game" "$board" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$work/lintian.txt")"
machine=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
[ "$machine" = aarch64 ] && machine="ARM aarch64"
for deb in "$game" "$board"; do
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb is not for $arch"
done
dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/games/fendra >"$work/fendra"
dpkg-deb --fsys-tarfile "$board" | tar -xO ./usr/bin/fendra-board >"$work/fendra-board"
for program in fendra fendra-board; do
  file "$work/$program" | grep -q "$machine" || fail "$program is not $machine: $(file "$work/$program")"
  readelf -d "$work/$program" | grep -Eq 'R(UN)?PATH' && fail "$program has a library search path"
done
case "$(dpkg-deb -f "$game" Depends)" in *libsdl2*libvorbisfile*) ;; *) fail "the game's Depends" ;; esac
case "$(dpkg-deb -f "$board" Depends)" in *libpqxx-6.4*libsqlite3*) ;; *) fail "the board's Depends" ;; esac
echo "cross-deb: both packages for $arch, lintian clean"
