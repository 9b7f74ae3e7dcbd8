#!/usr/bin/env bash
# Saves as players make them, each a process of the test program: ten games ending together on
# a disk whose every flush takes 80 ms (strace slows them); and, where this runs as root, players
# who are not root (setpriv): two members of a family's group taking turns at a shared table,
# each save keeping the table's group, and a player whose folder is read-only, who is told.
# Usage: players_check.sh SCORES_TESTS
set -euo pipefail
tests="$(realpath "$1")"
fail() { echo "players_check.sh: $*" >&2; exit 1; }
# LeakSanitizer cannot run under a tracer, nor after setpriv dropped root's rights.
export ASAN_OPTIONS=detect_leaks=0

ran=0
if strace -qq -o /dev/null true 2>/dev/null; then
  echo "== ten games at once, every fsync slowed to 80 ms"
  strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_exit=80000 \
    "$tests" --gtest_filter=GameProcessesTest.TenGamesEndingTogetherKeepAllTenEntries \
    >/dev/null || fail "an entry was lost with slow flushes"
  ran=1
else
  echo "strace cannot trace here: the slow disk left out"
fi

if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "not root, or no setpriv: the players who are not root left out"
  [ "$ran" = 1 ] || exit 77
  exit 0
fi
root="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-players.XXXXXX")"
trap 'rm -rf "$root"' EXIT
chmod 0755 "$root"
# player UID GROUPS FOLDER NAME SCORE: one game; prints its boxes.
player() {
  (cd "$3" && ZENTRIX_PLAYER_NAME="$4" ZENTRIX_PLAYER_SCORE="$5" \
    setpriv --reuid="$1" --regid="$1" --groups="$2" -- \
    "$tests" --gtest_filter=PlayerStep.EntersTheScoreItsEnvironmentGives) |
    sed -n 's/^box: //p'
}
table() { od -An -c "$1" | tr -s ' '; }

echo "== a family's shared table: users 1001 and 1002 in group 3000"
family="$root/family"
mkdir "$family"
chown 0:3000 "$family"
chmod 0775 "$family"
printf 'OLD\r\n5' >"$family/scores.dat"
chown 1001:3000 "$family/scores.dat"
chmod 0664 "$family/scores.dat"
for turn in "1001 ONE 9" "1002 TWO 8" "1001 THREE 7" "1002 FOUR 6"; do
  read -r uid name score <<<"$turn"
  told="$(player "$uid" 3000 "$family" "$name" "$score")"
  [ -z "$told" ] || fail "user $uid was told: $told"
  [ "$(stat -c %g:%a "$family/scores.dat")" = 3000:664 ] ||
    fail "after user $uid's save the table is $(stat -c %U:%G:%a "$family/scores.dat")"
  [ "$(stat -c %g "$family/scores.dat.lock")" = 3000 ] ||
    fail "the lock file is in group $(stat -c %G "$family/scores.dat.lock")"
done
want="$(printf 'ONE\r\n9\r\nTWO\r\n8\r\nTHREE\r\n7\r\nFOUR\r\n6\r\nOLD\r\n5')"
[ "$(cat "$family/scores.dat")" = "$want" ] || fail "the shared table is $(table "$family/scores.dat")"
[ -z "$(find "$family" -name '*.tmp')" ] || fail "temporary files were left"

echo "== a read-only folder (a zip unpacked where the player may not write)"
readonly_folder="$root/readonly"
mkdir "$readonly_folder"
printf 'OLD\r\n5' >"$readonly_folder/scores.dat"
chown -R 1001:1001 "$readonly_folder"
chmod 0555 "$readonly_folder"
told="$(player 1001 1001 "$readonly_folder" NEW 9)"
[ "$told" = "The high-score table scores.dat could not be saved: the folder is read-only." ] ||
  fail "the player was told: '$told'"
[ "$(cat "$readonly_folder/scores.dat")" = "$(printf 'OLD\r\n5')" ] ||
  fail "the table changed: $(table "$readonly_folder/scores.dat")"
[ "$(ls -A "$readonly_folder")" = scores.dat ] || fail "files were made: $(ls -A "$readonly_folder")"
echo "every player's save holds"
