#!/usr/bin/env bash
# Before a step that runs the Windows program under Wine: says which build
# it runs where that is not the one that ships, and stops with what is
# missing where no Wine can run. Usage: wine-check.sh [STEP], with WINE_BITS
# as scripts/wine-bits.sh answered.
set -uo pipefail
step=${1:-make test}
case "${WINE_BITS:-32}" in
  none)
    echo "$step: this machine ($(uname -m)) runs no x86 code, so Wine cannot run the Windows" >&2
    echo "$step: program here; the native Linux program plays without it (make native)." >&2
    exit 1
    ;;
  64)
    if [ ! -x /usr/lib/wine/wine64 ]; then
      echo "$step: Wine's 64-bit loader /usr/lib/wine/wine64 is missing (package wine64)." >&2
      exit 1
    fi
    [ "$step" = "make test" ] ||
      echo "$step: this machine cannot run 32-bit x86 programs; using the 64-bit build" >&2
    ;;
  *)
    if ! command -v wine >/dev/null || ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
      echo "$step: Wine's 32-bit loader does not run here (package wine32:i386); WINE_BITS=64" >&2
      echo "$step: uses the 64-bit build instead." >&2
      exit 1
    fi
    ;;
esac
exit 0
