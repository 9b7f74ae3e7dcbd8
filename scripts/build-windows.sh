#!/usr/bin/env bash
# Cross-builds zentrix.exe with MinGW-w64 and packs it, stripped, with the pictures and a
# README.txt for Windows players (CR LF line ends) into a zip.
# Usage: build-windows.sh [--exe-only|--installer] [build folder [more targets...]]
#   (default build folder build/windows)
#   --exe-only: just the .exe (the Wine checks build theirs this way, with their own programs as
#   more targets), no zip.
#   --installer: the .exe and its installer, zentrix-setup.exe in the build folder (NSIS's
#   makensis makes it), no zip.
# JOBS in the environment is the number of compile jobs (default: every core), as `make` gives it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe_only=0
installer=0
case "${1:-}" in
  --exe-only) exe_only=1; shift ;;
  --installer) installer=1; shift ;;
esac
build="${1:-$root/build/windows}"
shift || true
targets=(zentrix "$@")
[ "$installer" -eq 0 ] || targets+=(zentrix_installer)
jobs="${JOBS:-$(nproc)}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DZENTRIX_TESTS=OFF >/dev/null
fi
# Quiet unless something fails.
if ! ninja -C "$build" -j "$jobs" "${targets[@]}" >"$build/ninja.log" 2>&1; then
  cat "$build/ninja.log" >&2
  exit 1
fi
exe="$build/src/platform/win32/zentrix.exe"

# The .exe must run on a bare Windows: only DLLs that come with the system.
allowed='^(kernel32|user32|gdi32|winmm|msvcrt|advapi32|shell32|ole32|ws2_32|api-ms-win-.*)\.dll$'
bad=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' |
      grep -Ev "$allowed" || true)
if [ -n "$bad" ]; then
  echo "build-windows.sh: zentrix.exe needs DLLs that Windows does not ship: $bad" >&2
  exit 1
fi

[ "$exe_only" -eq 1 ] && exit 0
if [ "$installer" -eq 1 ]; then
  echo "$build/zentrix-setup.exe"
  exit 0
fi

stage="$build/zip"
rm -rf "$stage" "$build/zentrix-windows.zip"
mkdir -p "$stage/zentrix"
# The symbols serve only a debugger: more than half the file.
x86_64-w64-mingw32-strip -o "$stage/zentrix/zentrix.exe" "$exe"
sed 's/$/\r/' "$root/packaging/windows/README.txt" >"$stage/zentrix/README.txt"
shopt -s nullglob
pictures=("$root"/assets/*.bmp)
if [ ${#pictures[@]} -eq 0 ]; then
  echo "build-windows.sh: no pictures in assets/ (make assets writes them)" >&2
  exit 1
fi
cp "${pictures[@]}" "$stage/zentrix/"
(cd "$stage" && zip -q -r "$build/zentrix-windows.zip" zentrix)
echo "$build/zentrix-windows.zip"
