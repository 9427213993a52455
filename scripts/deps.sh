#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12:
# the mingw cross compilers, Wine (32- and 64-bit), Xvfb, the asset tools, GoogleTest,
# the Japanese locale and fonts, and a deb-src entry for the Ogg/Vorbis sources.
# Quick when everything is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  wine wine32 wine64 fonts-wine
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 mingw-w64-tools
  xvfb xauth xdotool x11-apps x11-utils imagemagick sox vorbis-tools
  fonts-ipafont-gothic locales
  googletest libgtest-dev libvorbis-dev libogg-dev libsdl2-dev zlib1g-dev
  cmake make g++ pkgconf dpkg-dev zip unzip file procps lintian passwd util-linux python3
  appstream debhelper nginx-light openssl curl man-db
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev postgresql libboost-dev libssl-dev
)

# `deps.sh fuzz`: also clang with libFuzzer, for the fuzzers.
if [ "${1:-}" = fuzz ]; then PACKAGES+=(clang libclang-rt-14-dev); fi
# `deps.sh web`: Debian's emscripten, terser and brotli, chromium and Firefox ESR, Node.js (the
# machine's, or Debian's when there is none) and the page tests' drivers
# from npm, which want Node.js 20 or later (Debian 12's own is 18).
WEB=""
if [ "${1:-}" = web ]; then
  WEB=1
  PACKAGES+=(emscripten terser chromium firefox-esr python3 brotli)
  command -v node >/dev/null || PACKAGES+=(nodejs)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi
# `deps.sh ARCH` (arm64, say): Debian's cross toolchain, that
# architecture's SDL2, Vorbis, SQLite and libpq beside ours (multiarch), and
# qemu-user to run what is built. libpqxx is not multiarch: that
# architecture's packages are unpacked in .cache/pqxx-ARCH instead, for the
# world table's cross build.
FOREIGN=""
if [ -n "${1:-}" ] && [ "$1" != fuzz ] && [ "$1" != web ] &&
  [ "$1" != "$(dpkg --print-architecture)" ]; then
  FOREIGN=$1
  triplet=$(dpkg-architecture -a"$FOREIGN" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  PACKAGES+=("crossbuild-essential-$FOREIGN" "libsdl2-dev:$FOREIGN" "libvorbis-dev:$FOREIGN"
    "zlib1g-dev:$FOREIGN" "libcpp-httplib0.11:$FOREIGN" "libssl-dev:$FOREIGN"
    "libbrotli-dev:$FOREIGN" "libsqlite3-dev:$FOREIGN" "libpq5:$FOREIGN"
    "binutils-$triplet" qemu-user-static)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  arch=""
  [ "$p" = wine32 ] && arch=":i386"
  if ! dpkg-query -W -f='${Status}' "$p$arch" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p$arch")
  fi
done

need_update=0
# Read whole first: grep -q stops at the first match, and under pipefail the
# writer's broken pipe would count as a missing architecture.
foreigns=$(dpkg --print-foreign-architectures)
for foreign in i386 $FOREIGN; do
  if ! grep -qx "$foreign" <<<"$foreigns"; then
    $SUDO dpkg --add-architecture "$foreign"
    need_update=1
  fi
done

# deb-src for the Ogg/Vorbis source packages, on the same mirror as the binary packages.
DEBSRC=/etc/apt/sources.list.d/fendra-debsrc.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
  uri=$(awk '/^URIs:/{u=$2} /^Suites:/{ if ($0 ~ /bookworm( |$)/) { print u; exit } }' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1=="deb" && $3=="bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  if [ -n "$uri" ]; then
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" |
      $SUDO tee "$DEBSRC" >/dev/null
    need_update=1
  fi
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  echo "deps: installing ${missing[*]:-(package lists only)}"
  $SUDO apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "deps: generating the ja_JP.UTF-8 locale"
  $SUDO localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
fi
# A Japanese terminal that is not UTF-8, for the Linux program's messages.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.eucjp'; then
  echo "deps: generating the ja_JP.EUC-JP locale"
  $SUDO localedef -i ja_JP -c -f EUC-JP -A /usr/share/locale/locale.alias ja_JP.EUC-JP
fi
# A Western Windows (code page 1252) for the tests of the game on one.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  echo "deps: generating the en_US.UTF-8 locale"
  $SUDO localedef -i en_US -c -f UTF-8 -A /usr/share/locale/locale.alias en_US.UTF-8
fi

# playwright-core and puppeteer-core as tests/web/package-lock.json pins
# them (no browser download: the tests drive Debian's chromium and Firefox).
if [ -n "$WEB" ]; then
  web="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -f "$web/node_modules/.package-lock.json" ] ||
    [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "deps: installing the page tests' driver (npm ci)"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
fi

if [ -n "$FOREIGN" ]; then
  pqxx="$(cd "$(dirname "$0")/.." && pwd)/.cache/pqxx-$FOREIGN"
  if [ ! -f "$pqxx/usr/include/pqxx/pqxx" ]; then
    echo "deps: unpacking libpqxx for $FOREIGN in $pqxx"
    rm -rf "$pqxx" && mkdir -p "$pqxx/debs"
    (cd "$pqxx/debs" && apt-get download -qq -o APT::Sandbox::User=root "libpqxx-dev:$FOREIGN" "libpqxx-6.4:$FOREIGN" \
      "libpq-dev:$FOREIGN" >/dev/null)
    for deb in "$pqxx"/debs/*.deb; do dpkg-deb -x "$deb" "$pqxx"; done
  fi
fi
