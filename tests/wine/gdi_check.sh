#!/usr/bin/env bash
# Runs the drawing system's comparison with real GDI (gdi_check.exe) under Wine, in a fresh
# prefix of its own. No window is made, so no X server is needed.
# Usage: gdi_check.sh GDI_CHECK_EXE [gdi_check arguments...]
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
exe="$1"
shift
[ -x "$exe" ] || { echo "gdi_check.sh: no $exe" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-gdi-check.XXXXXX")"
trap 'stop_wine_prefix "$work/prefix"; rm -rf "$work"' EXIT
unset DISPLAY
make_wine_prefix "$work/prefix" || { echo "gdi_check.sh: wineboot failed" >&2; exit 1; }
wine "$exe" "$@"
