# Sourced by the scripts that call Wine: the environment every Wine call needs.
# WINEPREFIX must be set by the caller before sourcing.
: "${WINEPREFIX:?WINEPREFIX must be set before any Wine call}"
export WINEPREFIX
# WINE_BITS=64 runs the 64-bit build in a 64-bit prefix, through Wine's
# 64-bit loader itself: /usr/bin/wine prefers the 32-bit one whenever it is
# installed, even on a machine that cannot execute it. Unset: as
# wine-bits.sh (beside this file) finds the machine.
export WINE_BITS="${WINE_BITS:-$("$(dirname "${BASH_SOURCE[0]}")/wine-bits.sh")}"
if [ "$WINE_BITS" = 64 ]; then
  export WINEARCH=win64
  WINE=/usr/lib/wine/wine64
  export WINELOADER=$WINE
else
  export WINEARCH=win32
  WINE=wine
fi
export WINEDEBUG=-all
# EXTRA_DLL_OVERRIDES: more, for one run (a test without the audio driver).
export WINEDLLOVERRIDES="mscoree,mshtml=${EXTRA_DLL_OVERRIDES:+;$EXTRA_DLL_OVERRIDES}"
# The Unix locale Wine runs under sets every program's ANSI code page:
# ja_JP.UTF-8 gives 932. WINE_LOCALE=en_US.UTF-8 gives a Western Windows
# (code page 1252) for the tests of the game on such a system.
export WINE_LOCALE="${WINE_LOCALE:-ja_JP.UTF-8}"
# Wine is started through wine_ja so that only Wine, not make or gcc, speaks
# the locale's language.
wine_ja() { LANG="$WINE_LOCALE" LC_ALL="$WINE_LOCALE" "$WINE" "$@"; }
