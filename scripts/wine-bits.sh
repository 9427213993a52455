#!/usr/bin/env bash
# Prints which Windows programs this machine can run under Wine: "32" where
# it executes 32-bit x86 code (the shipped exe runs as it is), "64" where it
# runs only x86-64 code (some hypervisors' kernels refuse every i386 program
# with "Exec format error", Wine's 32-bit loader among them), "none" where
# it runs no x86 code at all. Asked once per make run.
set -uo pipefail

case "$(uname -m)" in
  x86_64 | amd64) ;;
  i?86)
    echo 32
    exit 0
    ;;
  *)
    echo none
    exit 0
    ;;
esac

# A 96-byte static i386 program that only exits with 42: needs no compiler,
# no library and no Wine.
work=$(mktemp -d "$(cd "$(dirname "$0")/.." && pwd)/.probe-XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
elf=(
  # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054
  '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
  '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
  # one loadable segment: the whole file, read and execute
  '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
  '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
  # mov eax, 1 (exit); mov ebx, 42; int 0x80
  '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
)
printf '%b' "${elf[@]}" >"$work/exit42"
chmod +x "$work/exit42"
"$work/exit42" 2>/dev/null
if [ $? != 42 ]; then
  echo 64
  exit 0
fi
# An i386 program that runs through an emulator registered by hand still
# leaves Wine's 32-bit loader unusable: where that loader is installed, it
# has the last word.
if [ -x /usr/lib/wine/wine ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo 64
  exit 0
fi
echo 32
