#!/usr/bin/env bash
# Runs the saves of scores.dat through the Windows file store (scores_check.exe) under Wine, in
# a fresh prefix and a folder of their own. No window is made, so no X server is needed.
# Usage: scores_check.sh SCORES_CHECK_EXE
set -euo pipefail
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[ -x "$exe" ] || { echo "scores_check.sh: no $exe" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-scores-check.XXXXXX")"
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY
wineboot -i >/dev/null 2>&1 || { echo "scores_check.sh: wineboot failed" >&2; exit 1; }
mkdir "$work/run"
cd "$work/run"
wine "$exe"
