#!/usr/bin/env bash
# Checks that an exe is what a Windows player can run as it is: a PE image
# for its processor (i686: PE32 for i386, the program that ships; x86_64:
# PE32+ for x86-64), GUI subsystem, placed at a random address with a stack
# that runs no code (ASLR, NX), importing only DLLs that every Windows has,
# WINMM delay-loaded. Reads the file only: it runs on any machine.
# Usage: check-exe.sh EXE [i686|x86_64]
set -euo pipefail
exe=$1
processor=${2:-i686}
fail() { echo "check-exe: $exe: $*" >&2; exit 1; }
case "$processor" in
  i686) format=pei-i386 magic=010b kind="PE32 i386" ;;
  x86_64) format=pei-x86-64 magic=020b kind="PE32+ x86-64" ;;
  *) fail "no such processor: $processor" ;;
esac
dump=$("$processor-w64-mingw32-objdump" -p "$exe")
grep -q "file format $format" <<<"$dump" || fail "not a $kind image"
grep -qE "Magic[[:space:]]+$magic" <<<"$dump" || fail "not $kind"
grep -qE 'Subsystem[[:space:]]+00000002' <<<"$dump" || fail "not a GUI program"
grep -qE '^[[:space:]]+DYNAMIC_BASE$' <<<"$dump" || fail "cannot be placed at a random address"
grep -qE 'Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$dump" ||
  fail "has no base relocations, so it cannot be moved for ASLR"
grep -qE '^[[:space:]]+NX_COMPAT$' <<<"$dump" || fail "does not ask for a stack and data that run no code"
system_dlls='^(kernel32|user32|gdi32|winmm|imm32|msvcrt|advapi32|comctl32|shell32|ole32)\.dll$'
while read -r dll; do
  lower=$(tr 'A-Z' 'a-z' <<<"$dll")
  grep -qE "$system_dlls" <<<"$lower" || fail "imports $dll, which is not a system DLL"
done < <(sed -n 's/.*DLL Name: //p' <<<"$dump")
# WINMM is no known DLL: it must be delay-loaded (named only by the delay
# import descriptor), so that WinMain can first limit the search to the
# system folder.
grep -qi 'DLL Name: WINMM' <<<"$dump" && fail "imports WINMM.dll at start instead of delay-loading it"
grep -qa 'WINMM.dll' "$exe" || fail "has no delay-loaded WINMM.dll"
grep -qa 'SetDefaultDllDirectories' "$exe" || fail "does not limit the DLL search"
echo "check-exe: $exe is a statically linked $kind GUI program (ASLR, NX)"
