#!/usr/bin/env bash
# The Makefile's commands, run on a scratch copy of the tree (the Makefile, scripts/ and the
# pictures), so that nothing here touches the tree the tests run from:
#   help:         bare `make` prints what `make help` prints, and that lists every command the
#                 Makefile declares, each once on a line of its own with what it does, and nothing
#                 else.
#   clean:        removes build/ and keeps run/ and run-windows/ as they were: scores.dat and a
#                 picture the player replaced.
#   clean-run:    removes run/ and run-windows/, naming each folder it removes.
#   play-windows: its run folder is filled as make play's is: a picture the player replaced stays
#                 (wine and wineboot are stand-ins here that note where the game was started).
# Usage: make_targets_check.sh SOURCE_DIR
set -euo pipefail
source_dir="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-make.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "make_targets_check: $*" >&2
  exit 1
}
tree="$work/tree"
mkdir -p "$tree"
cp -r "$source_dir/Makefile" "$source_dir/scripts" "$tree/"
mkdir "$tree/assets"
cp "$source_dir"/assets/*.bmp "$tree/assets/"
mk() { make --no-print-directory -C "$tree" "$@"; }

echo "== help"
bare="$(mk)" || fail "bare make failed"
help="$(mk help)" || fail "make help failed"
[ "$bare" = "$help" ] || fail "bare make does not print the help: $bare"
# The commands the Makefile declares: its .PHONY targets, from make's own database.
# (-q ends with status 1: the target ":" is not up to date.)
declared="$({ make -pRrq -f "$tree/Makefile" -C "$tree" : 2>/dev/null || true; } |
  sed -n 's/^\.PHONY: //p' | tr ' ' '\n' | sed '/^$/d' | sort -u)"
[ "$(wc -l <<<"$declared")" -ge 10 ] || fail "too few commands found in the Makefile: $declared"
# Each line of the help past its first: two spaces, the command, what it does.
listed="$(tail -n +2 <<<"$help" | awk '{ print $1 }' | sort)"
tail -n +2 <<<"$help" | grep -Evq '^  [a-z][a-z0-9-]* +[^ ].{9,}$' &&
  fail "a line of the help is not a command and what it does: $(tail -n +2 <<<"$help" |
    grep -Ev '^  [a-z][a-z0-9-]* +[^ ].{9,}$')"
[ "$(uniq -d <<<"$listed")" = "" ] || fail "listed more than once: $(uniq -d <<<"$listed")"
missing="$(comm -23 <(echo "$declared") <(echo "$listed"))"
[ -z "$missing" ] || fail "commands the help does not list: $missing"
extra="$(comm -13 <(echo "$declared") <(echo "$listed"))"
[ -z "$extra" ] || fail "the help lists what the Makefile does not declare: $extra"
echo "$(wc -l <<<"$listed") commands listed"

echo "== clean keeps the players' folders"
mkdir -p "$tree/build/test/src" "$tree/build/windows" "$tree/run" "$tree/run-windows"
echo built >"$tree/build/test/src/zentrix"
printf 'ACE\r\n120' >"$tree/run/scores.dat"
printf 'my own ship' >"$tree/run/ship.bmp"
printf 'BOB\r\n57' >"$tree/run-windows/scores.dat"
printf 'my own alien' >"$tree/run-windows/alien.bmp"
mk clean >/dev/null || fail "make clean failed"
[ ! -e "$tree/build" ] || fail "make clean left build/: $(find "$tree/build")"
[ "$(cat "$tree/run/scores.dat")" = $'ACE\r\n120' ] || fail "make clean changed run/scores.dat"
[ "$(cat "$tree/run/ship.bmp")" = "my own ship" ] || fail "make clean changed run/ship.bmp"
[ "$(cat "$tree/run-windows/scores.dat")" = $'BOB\r\n57' ] ||
  fail "make clean changed run-windows/scores.dat"
[ "$(cat "$tree/run-windows/alien.bmp")" = "my own alien" ] ||
  fail "make clean changed run-windows/alien.bmp"

echo "== play-windows fills its folder as play does"
# Stand-ins for the .exe and for Wine: enough for play-windows.sh to start "the game".
mkdir -p "$tree/build/windows/src/platform/win32" "$work/bin"
printf 'MZ' >"$tree/build/windows/src/platform/win32/zentrix.exe"
chmod +x "$tree/build/windows/src/platform/win32/zentrix.exe"
printf '#!/bin/sh\nmkdir -p "$WINEPREFIX"\n' >"$work/bin/wineboot"
printf '#!/bin/sh\npwd >"%s/started-in"\n' "$work" >"$work/bin/wine"
chmod +x "$work/bin/wineboot" "$work/bin/wine"
PATH="$work/bin:$PATH" DISPLAY=:99 bash "$tree/scripts/play-windows.sh" \
  >"$work/play.log" 2>&1 || fail "play-windows.sh failed: $(cat "$work/play.log")"
[ "$(cat "$work/started-in")" = "$tree/run-windows" ] ||
  fail "the game started in $(cat "$work/started-in"), not run-windows/"
[ "$(cat "$tree/run-windows/alien.bmp")" = "my own alien" ] ||
  fail "play-windows overwrote the player's alien.bmp"
cmp -s "$tree/assets/ship.bmp" "$tree/run-windows/ship.bmp" ||
  fail "play-windows did not put the game's ship.bmp into its folder"
grep -q 'alien.bmp is not the copy made here; kept' "$work/play.log" ||
  fail "no word of the kept picture: $(cat "$work/play.log")"

echo "== clean-run removes the players' folders and says so"
out="$(mk clean-run)" || fail "make clean-run failed"
[ ! -e "$tree/run" ] && [ ! -e "$tree/run-windows" ] || fail "make clean-run left a folder"
grep -q '^Removing run/: .*scores.dat' <<<"$out" || fail "clean-run did not name run/: $out"
grep -q '^Removing run-windows/: .*scores.dat' <<<"$out" ||
  fail "clean-run did not name run-windows/: $out"
out="$(mk clean-run)" || fail "make clean-run with nothing to remove failed"
[ -z "$out" ] || fail "clean-run with nothing to remove said: $out"
echo "make_targets_check: passed"
