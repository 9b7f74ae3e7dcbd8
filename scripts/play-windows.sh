#!/usr/bin/env bash
# Plays the Windows build under Wine: from a run folder that holds the pictures (scores.dat is
# written there), in a Wine prefix of its own under build/windows.
# Usage: play-windows.sh [build folder]   (default build/windows; build-windows.sh fills it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/windows}"
build="$(cd "$build" && pwd)"
exe="$build/src/platform/win32/zentrix.exe"
[ -x "$exe" ] || { echo "play-windows.sh: no $exe; run make windows first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "play-windows.sh: no DISPLAY to open the window on" >&2; exit 1; }

run="$build/run"
mkdir -p "$run"
cp "$root"/assets/*.bmp "$run/"

export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"
if [ ! -d "$WINEPREFIX" ]; then
  echo "Setting up a Wine prefix in $WINEPREFIX (the first time takes a while)"
  wineboot -i >/dev/null 2>&1
fi
cd "$run"
exec wine "$exe"
