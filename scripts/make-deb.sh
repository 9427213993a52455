#!/usr/bin/env bash
# Builds the Debian package of the Linux program: /usr/games/fendra, the
# tune, the menu entry, icons, AppStream metadata, the manual page; its
# dependencies computed from the program by dpkg-shlibdeps.
# Usage: make-deb.sh ARCH VERSION OUT.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=$1
version=$2
out=$3
stage=$(mktemp -d)
shlibs=$(mktemp -d)
trap 'rm -rf "$stage" "$shlibs"' EXIT

program=$("$root/scripts/build-linux.sh" "$arch" "$root/build/linux-$arch")
triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
release=$(sed -n 's/^ -- .*>  //p' "$root/linux/changelog")

install -d "$stage/DEBIAN" "$stage/usr/games" "$stage/usr/share/games/fendra" \
  "$stage/usr/share/applications" "$stage/usr/share/metainfo" "$stage/usr/share/man/man6" \
  "$stage/usr/share/doc/fendra"
install -m 755 "$program" "$stage/usr/games/fendra"
"$triplet-strip" --strip-unneeded --remove-section=.comment --remove-section=.note \
  "$stage/usr/games/fendra"
install -m 644 "$root/res/music/wallo.ogg" "$stage/usr/share/games/fendra/"
install -m 644 "$root/linux/fendra.desktop" "$stage/usr/share/applications/fendra.desktop"
sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$(date -u -d "$release" +%F)/g" \
  "$root/linux/org.example.fendra.metainfo.xml" \
  >"$stage/usr/share/metainfo/org.example.fendra.metainfo.xml"
for icon in "$root"/linux/icons/fendra-*.png; do
  size=$(basename "$icon" .png)
  size=${size#fendra-}
  install -D -m 644 "$icon" "$stage/usr/share/icons/hicolor/${size}x${size}/apps/fendra.png"
done
sed "s/@VERSION@/$version/g" "$root/linux/fendra.6" | gzip -9n >"$stage/usr/share/man/man6/fendra.6.gz"
install -m 644 "$root/linux/copyright" "$stage/usr/share/doc/fendra/copyright"
sed "s/@VERSION@/$version/g" "$root/linux/changelog" | gzip -9n >"$stage/usr/share/doc/fendra/changelog.gz"
chmod 644 "$stage/usr/share/man/man6/fendra.6.gz" "$stage/usr/share/doc/fendra/changelog.gz" \
  "$stage/usr/share/metainfo/org.example.fendra.metainfo.xml"

# dpkg-shlibdeps reads the libraries' symbol files for the package's
# architecture (the arm64 ones through multiarch).
mkdir "$shlibs/debian"
printf 'Source: fendra\n\nPackage: fendra\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O -e"$stage/usr/games/fendra" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s/@ARCH@/$arch/" \
  -e "s/@DEPENDS@/$depends/" "$root/linux/control" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 755 {} +
mkdir -p "$(dirname "$out")"
SOURCE_DATE_EPOCH=$(date -d "$release" +%s) \
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out" >/dev/null
echo "deb: $out ($depends)"
