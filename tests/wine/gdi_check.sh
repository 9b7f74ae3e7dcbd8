#!/usr/bin/env bash
# Runs the drawing system's comparison with real GDI (gdi_check.exe) under Wine, in a fresh
# prefix of its own. No window is made, so no X server is needed.
# Usage: gdi_check.sh GDI_CHECK_EXE [gdi_check arguments...]
set -euo pipefail
exe="$1"
shift
[ -x "$exe" ] || { echo "gdi_check.sh: no $exe" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-gdi-check.XXXXXX")"
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY
wineboot -i >/dev/null 2>&1 || { echo "gdi_check.sh: wineboot failed" >&2; exit 1; }
wine "$exe" "$@"
