#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for a set time each, starting from its committed
# seeds; what it finds is kept in the build folder, never in the committed corpus.
# Usage: run-fuzz.sh BUILD_FOLDER SECONDS_PER_TARGET
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seconds="$2"

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzz.sh: no fuzz targets in $build/fuzz" >&2; exit 1; }

failed=()
for exe in "${targets[@]}"; do
  name="$(basename "$exe" _fuzz)"
  work="$build/work/$name"        # the corpus grown by this and earlier runs
  found="$build/artifacts/$name"  # inputs that crashed, leaked or hung, to replay by hand
  mkdir -p "$work" "$found"
  log="$build/$name.log"
  echo "== $name: ${seconds} s, seeds from fuzz/corpus/$name, log in $log"
  status=0
  # -timeout: an input that takes 10 s is a hang; the seed folder comes second, so only the
  # working folder grows.
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "$name: FOUND A FAULT (status $status); the input is in $found" >&2
    grep -E 'ERROR|SUMMARY|bmp_fuzz:|Test unit written' "$log" | head -20 >&2 || true
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "faults found by: ${failed[*]}" >&2; exit 1; }
echo "no fault found"
