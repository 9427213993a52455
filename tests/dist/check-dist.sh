#!/usr/bin/env bash
# The release zip: exactly wallo.exe, wallo.ogg and readme.txt; the tune is
# the game's own; the readme is Shift-JIS with CRLF line ends and speaks both
# Japanese and English. Usage: check-dist.sh EXE [PROCESSOR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/make-dist.sh" "$1" "$work/release.zip" "${2:-i686}" >/dev/null
fail() { echo "check-dist: $*" >&2; exit 1; }

names=$(unzip -Z1 "$work/release.zip" | sort | tr '\n' ' ')
[ "$names" = "readme.txt wallo.exe wallo.ogg " ] || fail "the zip holds: $names"
unzip -q "$work/release.zip" -d "$work/out"
cmp -s "$work/out/wallo.ogg" "$root/res/music/wallo.ogg" || fail "wallo.ogg is not the game's tune"
cmp -s "$work/out/wallo.exe" "$1" || fail "wallo.exe is not the built one"
readme=$(iconv -f CP932 -t UTF-8 "$work/out/readme.txt") || fail "readme.txt is not Shift-JIS"
grep -q "情報漏洩パケット" <<<"$readme" || fail "readme.txt has no Japanese part"
grep -q "How to play" <<<"$readme" || fail "readme.txt has no English part"
version=$("$root/scripts/version.sh")
[ "$(head -1 <<<"$readme")" = "Fendra $version － 情報漏洩を打ち返せ！"$'\r' ] ||
  fail "readme.txt does not begin with the version $version"
# Where to unzip, and what decides the texts on Windows 10, in both languages.
for said in "C:\\Program Files の下ではハイスコアを書き込めず" "not under" \
  "Windows 10 以前では、システムロケールが日本語でないと文字化け" "システム ロケールの変更" \
  "On Windows 10 and older, the texts are garbled unless the system" "Change system locale" \
  "Windows 11 では、Windows の表示言語が日本語でなくても" "On Windows 11 the texts are Japanese"; do
  grep -qF -- "$said" <<<"$readme" || fail "readme.txt does not say: $said"
done
lines=$(wc -l <"$work/out/readme.txt")
crlf=$(grep -c $'\r$' "$work/out/readme.txt" || true)
[ "$lines" = "$crlf" ] || fail "readme.txt: $crlf of $lines lines end in CRLF"
echo "check-dist: release zip as expected"
