#!/usr/bin/env bash
# The Windows zip as `make windows` packs it, from the cross-build of the Wine checks: the
# stripped zentrix.exe, every picture, and README.txt with CR LF line ends.
# Usage: windows_zip_check.sh CROSS_BUILD_DIR ASSETS_DIR
set -euo pipefail
build="$(realpath "$1")"
assets="$(realpath "$2")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() {
  echo "windows_zip_check: $*" >&2
  exit 1
}

zip_file="$(bash "$root/scripts/build-windows.sh" "$build" | tail -n 1)"
[ -f "$zip_file" ] || fail "build-windows.sh made no zip"
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-zip.XXXXXX")"
trap 'rm -rf "$work"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$zip_file" "$work" || fail "cannot unpack $zip_file"

exe="$work/zentrix/zentrix.exe"
[ -f "$exe" ] || fail "no zentrix/zentrix.exe in the zip"
symbols="$(x86_64-w64-mingw32-nm "$exe" 2>&1 || true)"
grep -q "no symbols" <<<"$symbols" || fail "zentrix.exe is not stripped"
built="$build/src/platform/win32/zentrix.exe"
[ "$(stat -c %s "$exe")" -lt "$(stat -c %s "$built")" ] || fail "the zipped .exe is not smaller"
for picture in "$assets"/*.bmp; do
  cmp -s "$picture" "$work/zentrix/$(basename "$picture")" ||
    fail "$(basename "$picture") is not in the zip as in assets/"
done

readme="$work/zentrix/README.txt"
[ -f "$readme" ] || fail "no zentrix/README.txt in the zip"
python3 - "$readme" <<'PY' || fail "README.txt's line ends are not all CR LF"
import sys
text = open(sys.argv[1], "rb").read()
lines = text.split(b"\n")
sys.exit(0 if text.endswith(b"\r\n") and all(l.endswith(b"\r") for l in lines[:-1])
         and b"\r" not in b"".join(l[:-1] for l in lines[:-1]) else 1)
PY
for word in scores.dat "New Game" "Power Repeater" title.bmp; do
  grep -qF "$word" "$readme" || fail "README.txt does not mention $word"
done
echo "windows_zip_check: passed ($(stat -c %s "$exe") bytes stripped, $(stat -c %s "$built") built)"
