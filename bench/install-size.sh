#!/usr/bin/env bash
# What a player installs on a fresh Debian 12 for the packages named: apt's
# own choice of them and all they depend on (no recommends, as with
# --no-install-recommends), worked out as if nothing were installed, less
# what every Debian system has (the packages of priority required and
# important, with their dependencies); their Installed-Size summed.
# Usage: install-size.sh PACKAGE...   (prints: MB PACKAGE_COUNT)
set -euo pipefail
closure() {
  apt-get -s -o Dir::State::status=/dev/null --no-install-recommends install "$@" 2>/dev/null |
    awk '/^Inst / {print $2}' | sort -u
}
base=$(mktemp)
wanted=$(mktemp)
trap 'rm -f "$base" "$wanted"' EXIT
mapfile -t everyone < <(dpkg-query -W -f='${Package} ${Priority}\n' 2>/dev/null |
  awk '$2 == "required" || $2 == "important" {print $1}')
closure "${everyone[@]}" >"$base"
closure "$@" | comm -23 - "$base" >"$wanted"
mapfile -t packages <"$wanted"
apt-cache show --no-all-versions "${packages[@]}" 2>/dev/null |
  awk -v n="${#packages[@]}" '/^Installed-Size:/ { kb += $2 } END { printf "%.1f %d\n", kb / 1024, n }'
