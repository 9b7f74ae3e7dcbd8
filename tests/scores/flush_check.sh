#!/usr/bin/env bash
# What the system is asked to do when the name entry saves a table, seen by strace: the new
# table's temporary file is flushed before it is renamed over scores.dat, and the folder after.
# Usage: flush_check.sh SCORES_TESTS
set -euo pipefail
tests="$1"
log="$(mktemp "${TMPDIR:-/tmp}/zentrix-flush.XXXXXX")"
trap 'rm -f "$log"' EXIT
# Where the system forbids tracing (some containers), there is nothing to see: skipped.
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "flush_check.sh: strace cannot trace here; skipped"
  exit 77
fi
# LeakSanitizer cannot run under a tracer.
ASAN_OPTIONS=detect_leaks=0 strace -f -y -qq -o "$log" \
  -e trace=fsync,fdatasync,rename,renameat,renameat2 \
  "$tests" --gtest_filter=EnterHighScoreTest.WithoutAFileEvenAScoreOfZeroIsTheOnlyEntry >/dev/null
# The lines of the save, numbered: fsync(3</tmp/.../scores.dat.123.0.tmp>), then
# rename("scores.dat.123.0.tmp", "scores.dat"), then fsync(3</tmp/...>) of the folder.
flush=$(grep -n 'fsync([0-9]*<[^>]*/scores\.dat\.[0-9]*\.[0-9]*\.tmp>)' "$log" | cut -d: -f1 | head -1)
rename=$(grep -n 'rename.*"scores\.dat\.[0-9]*\.[0-9]*\.tmp".*"scores\.dat"' "$log" | cut -d: -f1 | head -1)
folder=$(grep -n 'fsync([0-9]*<[^>]*/zentrix-test-[^/>]*>)' "$log" | cut -d: -f1 | head -1)
if [ -z "$flush" ] || [ -z "$rename" ] || [ -z "$folder" ] ||
   [ "$flush" -ge "$rename" ] || [ "$rename" -ge "$folder" ]; then
  echo "flush_check.sh: expected the temporary file's fsync, the rename, the folder's fsync:" >&2
  cat "$log" >&2
  exit 1
fi
echo "flushed at line $flush, renamed at $rename, folder flushed at $folder"
