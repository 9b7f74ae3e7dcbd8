#!/usr/bin/env bash
# Runs the saves of scores.dat through the Windows file store (scores_check.exe) under Wine, in
# a fresh prefix and a folder of their own. No window is made, so no X server is needed.
# Usage: scores_check.sh SCORES_CHECK_EXE
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[ -x "$exe" ] || { echo "scores_check.sh: no $exe" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-scores-check.XXXXXX")"
trap 'stop_wine_prefix "$work/prefix"; rm -rf "$work"' EXIT
unset DISPLAY
make_wine_prefix "$work/prefix" || { echo "scores_check.sh: wineboot failed" >&2; exit 1; }
mkdir "$work/run"
cd "$work/run"
wine "$exe"
