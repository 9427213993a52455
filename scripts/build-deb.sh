#!/usr/bin/env bash
# Builds the Debian packages fendra (the game) and fendra-board (the world
# table's service) with debhelper, dpkg-buildpackage -b, in a copy of the
# source tree under build/deb-ARCH; for another architecture a cross build.
# The service's page comes from dist/web (make web). Prints the packages'
# paths, copied to dist/.
# Usage: build-deb.sh ARCH
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=$1
version=$("$root/scripts/version.sh")
packaged=$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)
if [ "$packaged" != "$version" ]; then
  echo "build-deb: debian/changelog says $packaged, the game is $version" >&2
  exit 1
fi
[ -f "$root/dist/web/index.html" ] || { echo "build-deb: no page in dist/web (make web)" >&2; exit 1; }

stage="$root/build/deb-$arch"
tree="$stage/fendra-$version"
rm -rf "$stage"
mkdir -p "$tree/dist"
# The files git has (or would have), as they are in the working tree.
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -cf - -T -) | tar -xf - -C "$tree"
cp -r --preserve=timestamps "$root/dist/web" "$tree/dist/web"

options=(-b --no-sign -j"$(nproc)")
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
  options+=(-a"$arch" -Pcross,nocheck)
  export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
  export FENDRA_PQXX_ROOT="$root/.cache/pqxx-$arch"
fi
if ! (cd "$tree" && dpkg-buildpackage "${options[@]}") >"$stage/build.log" 2>&1; then
  tail -40 "$stage/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed (all of it in $stage/build.log)" >&2
  exit 1
fi
mkdir -p "$root/dist"
for package in fendra fendra-board; do
  cp "$stage/${package}_${version}_${arch}.deb" "$root/dist/"
  echo "$root/dist/${package}_${version}_${arch}.deb"
done
