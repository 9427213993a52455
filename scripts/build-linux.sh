#!/usr/bin/env bash
# Builds the Linux program for a package: release, Debian's hardening
# flags, no tests. For another architecture it cross-builds with Debian's
# cross toolchain (cmake/<triplet>.cmake).
# Usage: build-linux.sh ARCH BUILD_DIR   (prints the program's path)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=$1
build=$2
args=(-DCMAKE_BUILD_TYPE=Release -DFENDRA_TESTS=OFF)
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
  triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  args+=("-DCMAKE_TOOLCHAIN_FILE=$root/cmake/$triplet.cmake")
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_HOST_ARCH=$arch
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$build" "${args[@]}" >/dev/null
cmake --build "$build" --target fendra -j"$(nproc)" >/dev/null
echo "$build/fendra"
