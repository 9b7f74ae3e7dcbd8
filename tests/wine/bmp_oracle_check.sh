#!/usr/bin/env bash
# Holds the game's BMP reader to the Windows loader under Wine: copies the pictures of the given
# folders into a work folder, writes the twins of the files Wine's loader reads wrongly, runs
# bmp_oracle.exe there once (one Wine start for every file) in a fresh prefix of its own, then
# compares with bmp_oracle_compare. No window is made, so no X server is needed.
# Usage: bmp_oracle_check.sh BMP_ORACLE_EXE BMP_ORACLE_COMPARE FOLDER...
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
exe="$1"
compare="$2"
shift 2
[ -f "$exe" ] || { echo "bmp_oracle_check.sh: no $exe" >&2; exit 1; }
exe="$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")"  # Wine runs it from the work folder
[ -x "$compare" ] || { echo "bmp_oracle_check.sh: no $compare" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-bmp-oracle.XXXXXX")"
trap 'stop_wine_prefix "$work/prefix"; rm -rf "$work"' EXIT
mkdir "$work/pictures"
for folder in "$@"; do
  cp "$folder"/*.bmp "$work/pictures/"
done
"$compare" --twins "$work/pictures"
unset DISPLAY
make_wine_prefix "$work/prefix" || { echo "bmp_oracle_check.sh: wineboot failed" >&2; exit 1; }
(cd "$work/pictures" && wine "$exe" >/dev/null)
"$compare" "$work/pictures"
