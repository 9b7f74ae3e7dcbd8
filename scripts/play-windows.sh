#!/usr/bin/env bash
# Plays the Windows build under Wine: from a run folder that holds the pictures (scores.dat is
# written there), in a Wine prefix of its own under build/windows. The run folder is filled as
# make play fills run/ (fill-run-folder.sh): a picture the player replaced there stays theirs.
# Usage: play-windows.sh [build folder [run folder]]
#   (default build/windows, which build-windows.sh fills, and run-windows/ beside build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/windows}"
build="$(cd "$build" && pwd)"
exe="$build/src/platform/win32/zentrix.exe"
[ -x "$exe" ] || { echo "play-windows.sh: no $exe; run make windows first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "play-windows.sh: no DISPLAY to open the window on" >&2; exit 1; }

run="${2:-$root/run-windows}"
bash "$root/scripts/fill-run-folder.sh" "$run" "$root"/assets/*.bmp
run="$(cd "$run" && pwd)"

export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"
if [ ! -d "$WINEPREFIX" ]; then
  echo "Setting up a Wine prefix in $WINEPREFIX (the first time takes a while)"
  wineboot -i >/dev/null 2>&1
fi
cd "$run"
exec wine "$exe"
