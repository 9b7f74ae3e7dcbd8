#!/usr/bin/env bash
# Puts the game's pictures and icons into the folder `make play` runs the game from, without
# touching a picture the player put there: a file is copied only where the folder has none of
# that name, or still holds the very copy an earlier run of this script made (its checksum is in
# the folder's record, .copied). Anything else of that name is the player's and stays, unless it
# is byte for byte the game's own picture (as in a folder filled before the record was kept).
# Usage: fill-run-folder.sh RUN_FOLDER SOURCE_FILE...
set -euo pipefail
run="$1"
shift
mkdir -p "$run"
record="$run/.copied"
declare -A copied=()
if [ -f "$record" ]; then
  while read -r sum name; do
    [ -n "$name" ] && copied[$name]="$sum"
  done <"$record"
fi

new_record="$(mktemp "$run/.copied.XXXXXX")"
trap 'rm -f "$new_record"' EXIT
for source in "$@"; do
  name="$(basename "$source")"
  target="$run/$name"
  if [ -e "$target" ] || [ -L "$target" ]; then
    sum="$(sha256sum <"$target" | cut -d' ' -f1)"
    if [ "${copied[$name]:-}" != "$sum" ] && ! cmp -s "$source" "$target"; then
      echo "fill-run-folder.sh: $target is not the copy made here; kept"
      continue
    fi
  fi
  cp "$source" "$target"
  echo "$(sha256sum <"$target" | cut -d' ' -f1) $name" >>"$new_record"
done
mv "$new_record" "$record"
trap - EXIT
