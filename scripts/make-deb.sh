#!/usr/bin/env bash
# Builds the Linux package: the same wallo.exe and wallo.ogg as the Windows
# zip, the launcher fendra, a menu entry, icons and a manual page.
# Usage: make-deb.sh BUILD_BIN VERSION OUT.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$1
version=$2
out=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

install -d "$stage/DEBIAN" "$stage/usr/games" "$stage/usr/share/games/fendra" \
  "$stage/usr/share/applications" "$stage/usr/share/man/man6" "$stage/usr/share/doc/fendra"
install -m 755 "$root/scripts/fendra" "$stage/usr/games/fendra"
install -m 644 "$bin/wallo.exe" "$bin/wallo.ogg" "$stage/usr/share/games/fendra/"
# The launcher runs these with bash and sources them: not programs of their own.
sed '1{/^#!/d}' "$root/scripts/wine-prefix.sh" >"$stage/usr/share/games/fendra/wine-prefix.sh"
sed '1{/^#!/d}' "$root/scripts/wine-env.sh" >"$stage/usr/share/games/fendra/wine-env.sh"
chmod 644 "$stage/usr/share/games/fendra/"*.sh
install -m 644 "$root/linux/fendra.desktop" "$stage/usr/share/applications/fendra.desktop"
for icon in "$root"/linux/icons/fendra-*.png; do
  size=$(basename "$icon" .png)
  size=${size#fendra-}
  install -D -m 644 "$icon" "$stage/usr/share/icons/hicolor/${size}x${size}/apps/fendra.png"
done
sed "s/@VERSION@/$version/g" "$root/linux/fendra.6" | gzip -9n >"$stage/usr/share/man/man6/fendra.6.gz"
install -m 644 "$root/linux/copyright" "$stage/usr/share/doc/fendra/copyright"
sed "s/@VERSION@/$version/g" "$root/linux/changelog" | gzip -9n >"$stage/usr/share/doc/fendra/changelog.gz"
chmod 644 "$stage/usr/share/man/man6/fendra.6.gz" "$stage/usr/share/doc/fendra/changelog.gz"

size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" "$root/linux/control" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 755 {} +
mkdir -p "$(dirname "$out")"
SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/linux/changelog")" +%s) \
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out" >/dev/null
echo "deb: $out"
