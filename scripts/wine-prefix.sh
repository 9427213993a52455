#!/usr/bin/env bash
# Makes a project-owned Wine prefix with the Japanese fonts, in the locale of
# WINE_LOCALE (Japanese, code page 932, unless it says otherwise): 32-bit, or
# 64-bit when WINE_BITS=64.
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
# Any step that fails says which, instead of a bare error from make.
trap 'echo "wine-prefix: $dir: \"$BASH_COMMAND\" failed (exit $?)" >&2' ERR

# Each prefix is of one kind: a 32-bit one cannot run the 64-bit build.
if [ -f "$dir/system.reg" ]; then
  grep -q "^#arch=$WINEARCH" "$dir/system.reg" || {
    echo "wine-prefix: $dir is not a $WINEARCH prefix; remove it to have it made anew" >&2
    exit 1
  }
fi

# A test prefix shows no crash dialog: a program that crashes ends at once
# with its exception code (winedbg only writes its backtrace to stderr)
# instead of waiting for a person to close the dialog.
no_crash_dialog() {
  local done="$dir/.fendra-no-crash-dialog"
  [ -f "$done" ] && return 0
  reg_add_dword 'HKCU\Software\Wine\WineDbg' ShowCrashDialog 0
  wineserver -w
  touch "$done"
}

# reg's own words go to a log, shown when it fails.
log="$dir/.fendra-prefix.log"
reg_add() {
  wine_ja reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >>"$log" 2>&1 ||
    { echo "wine-prefix: setting $1\\$2 failed:" >&2; tail -5 "$log" >&2; return 1; }
}
reg_add_dword() {
  wine_ja reg add "$1" /v "$2" /t REG_DWORD /d "$3" /f >>"$log" 2>&1 ||
    { echo "wine-prefix: setting $1\\$2 failed:" >&2; tail -5 "$log" >&2; return 1; }
}

if [ -f "$marker" ]; then
  [ "$mode" = desktop ] && no_crash_dialog
  exit 0
fi
echo "wine: making the $WINE_BITS-bit prefix $dir (about 15 s)"
mkdir -p "$dir"
: >"$log"
# wineboot's complaints are expected (a 64-bit prefix without the 32-bit
# part lacks syswow64); whether the prefix came out is what counts.
LANG="$WINE_LOCALE" "$WINE" wineboot -u >>"$log" 2>&1 || true
wineserver -w  # the registry reaches its files when the server ends
if [ ! -f "$dir/system.reg" ]; then
  echo "wine-prefix: wineboot made no prefix in $dir ($WINE, $WINEARCH):" >&2
  tail -5 "$log" >&2
  if [ "$WINE_BITS" = 32 ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "wine-prefix: this machine cannot run Wine's 32-bit loader; use WINE_BITS=64" >&2
  fi
  exit 1
fi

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
