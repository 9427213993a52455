#!/usr/bin/env bash
# Makes a project-owned 32-bit Wine prefix with the Japanese fonts, in the
# locale of WINE_LOCALE (Japanese, code page 932, unless it says otherwise).
# Usage: wine-prefix.sh DIR [desktop]
# "desktop" gives the prefix a Wine virtual desktop: the test prefix needs it,
# since plain Xvfb has no window manager. The player's prefix has none, so the
# game opens as an ordinary window of the player's desktop.
set -euo pipefail
dir=$(realpath -m "$1")
mode=${2:-}
marker="$dir/.fendra-ready${mode:+-$mode}"
export WINEPREFIX="$dir"
. "$(dirname "$0")/wine-env.sh"

# A test prefix shows no crash dialog: a program that crashes ends at once
# with its exception code (winedbg only writes its backtrace to stderr)
# instead of waiting for a person to close the dialog.
no_crash_dialog() {
  local done="$dir/.fendra-no-crash-dialog"
  [ -f "$done" ] && return 0
  wine_ja reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$done"
}

if [ -f "$marker" ]; then
  [ "$mode" = desktop ] && no_crash_dialog
  exit 0
fi
echo "wine: making the prefix $dir (about 15 s)"
mkdir -p "$dir"
LANG="$WINE_LOCALE" wineboot -u >/dev/null 2>&1 || true

reg_add() { wine_ja reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
fonts='HKCU\Software\Wine\Fonts\Replacements'
reg_add "$fonts" "ＭＳ ゴシック" IPAGothic
reg_add "$fonts" "ＭＳ Ｐゴシック" IPAPGothic
reg_add "$fonts" "MS Gothic" IPAGothic
reg_add "$fonts" "MS PGothic" IPAPGothic
reg_add "$fonts" "MS UI Gothic" IPAPGothic
if [ "$mode" = desktop ]; then
  reg_add 'HKCU\Software\Wine\Explorer' Desktop Default
  reg_add 'HKCU\Software\Wine\Explorer\Desktops' Default 1024x768
fi
wineserver -w
[ "$mode" = desktop ] && no_crash_dialog
touch "$marker"
