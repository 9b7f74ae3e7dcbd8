#!/usr/bin/env bash
# make play's run folder: pictures are copied where the folder has none of that name or still
# holds the copy made before, and a picture the player replaced there is never overwritten.
# Usage: fill_run_folder_check.sh FILL_RUN_FOLDER_SH
set -euo pipefail
fill="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-fill.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "fill_run_folder_check: $*" >&2
  exit 1
}
holds() { [ "$(cat "$work/run/$1")" = "$2" ] || fail "run/$1 holds '$(cat "$work/run/$1")', not '$2' ($3)"; }

mkdir "$work/assets"
cd "$work"
printf 'ship 1' >assets/ship.bmp
printf 'title 1' >assets/title.bmp
printf 'alien 1' >assets/alien.bmp

bash "$fill" run assets/*.bmp >/dev/null
holds ship.bmp 'ship 1' "a fresh folder"
holds title.bmp 'title 1' "a fresh folder"

# The player replaces the ship and deletes the alien; the game's pictures change.
printf 'my ship' >run/ship.bmp
rm run/alien.bmp
printf 'ship 2' >assets/ship.bmp
printf 'title 2' >assets/title.bmp
printf 'alien 2' >assets/alien.bmp
out="$(bash "$fill" run assets/*.bmp)"
holds ship.bmp 'my ship' "replaced by the player"
holds title.bmp 'title 2' "the earlier copy, renewed"
holds alien.bmp 'alien 2' "deleted by the player, copied again"
grep -q 'run/ship.bmp is not the copy made here' <<<"$out" || fail "no word of the kept ship: $out"

# The player's picture stays theirs on every later run, even once it is the same as the game's.
printf 'ship 3' >assets/ship.bmp
bash "$fill" run assets/*.bmp >/dev/null
holds ship.bmp 'my ship' "replaced by the player, a run later"
printf 'ship 3' >run/ship.bmp
printf 'ship 4' >assets/ship.bmp
bash "$fill" run assets/*.bmp >/dev/null
holds ship.bmp 'ship 3' "the player's, equal to an older picture of the game"
[ -z "$(find run -name '.copied.*')" ] || fail "a temporary record was left behind"

# A folder filled before the record was kept: a picture that is the game's own is a copy.
rm run/.copied
printf 'my ship' >run/ship.bmp
bash "$fill" run assets/*.bmp >/dev/null
printf 'title 3' >assets/title.bmp
bash "$fill" run assets/*.bmp >/dev/null
holds title.bmp 'title 3' "the game's own picture in a folder without a record"
holds ship.bmp 'my ship' "the player's in a folder without a record"
echo "fill_run_folder_check: passed"
