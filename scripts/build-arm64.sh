#!/usr/bin/env bash
# Cross-builds the Linux program for arm64 (a Raspberry Pi on 64-bit Raspberry Pi OS, Debian
# arm64) with Debian's cross toolchain, in Release with Debian's hardening flags for arm64, and
# packs zentrix_<version>_arm64.deb from it with the same CPack settings as the amd64 package.
# Usage: build-arm64.sh [--tests] [build folder]   (default build/deb-arm64)
#   --tests: the game and the unit suites (make test runs them under qemu-aarch64 and packs the
#   package itself), no package here.
# JOBS in the environment is the number of compile jobs (default: every core), as `make` gives it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=0
if [ "${1:-}" = "--tests" ]; then
  tests=1
  shift
fi
build="${1:-$root/build/deb-arm64}"
jobs="${JOBS:-$(nproc)}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

# dpkg-buildflags and dpkg-shlibdeps for the arm64 host, not this machine.
export DEB_HOST_ARCH=arm64 DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ ! -f "$build/build.ninja" ]; then
  if [ "$tests" -eq 1 ]; then
    options=(-DZENTRIX_TESTS=ON)
  else
    options=(-DZENTRIX_TESTS=OFF)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" "${options[@]}" \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$build/cmake.log" 2>&1 ||
    { cat "$build/cmake.log" >&2; exit 1; }
fi

targets=(zentrix zentrix_package_docs)
[ "$tests" -eq 1 ] && targets+=(unit_suites)
# Quiet unless something fails.
if ! ninja -C "$build" -j "$jobs" "${targets[@]}" >"$build/ninja.log" 2>&1; then
  cat "$build/ninja.log" >&2
  exit 1
fi
[ "$tests" -eq 1 ] && exit 0

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/*.deb
