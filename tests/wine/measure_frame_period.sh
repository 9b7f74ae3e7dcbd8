#!/usr/bin/env bash
# Measures the frame period of the Windows build under Wine (a measurement, not a test): runs the
# timed build (target zentrix_frametime) in Xvfb, starts play with G, and prints statistics of
# the intervals between presented frames.
# Usage: measure_frame_period.sh [cross-build folder] [pictures folder]
#   (defaults build/windows and assets)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
pictures="${2:-$root/assets}"

bash "$root/scripts/build-windows.sh" --exe-only "$build" zentrix_frametime
exe="$build/src/platform/win32/zentrix_frametime.exe"

# shellcheck source=SCRIPTDIR/../window/window_check_lib.sh
source "$root/tests/window/window_check_lib.sh" measure_frame_period
start_xvfb
start_wine
cp "$pictures"/*.bmp "$work/run/" 2>/dev/null || true
(cd "$work/run" && exec wine "$exe") >"$work/game.log" 2>&1 &
game_pid=$!
sleep 1.5
hold g 0.7
# 600 frames at 15 ms take 9 s.
for _ in $(seq 300); do
  [ -s "$work/run/frame_times.txt" ] && break
  sleep 0.1
done
sleep 0.2
[ -s "$work/run/frame_times.txt" ] || fail "no frame times written"

# Skip the first 100 frames (start-up and the title screen); the rest are frames of play.
awk 'NR > 1 && NR > 100 { printf "%.3f\n", ($1 - prev) / 1000.0 } { prev = $1 }' \
    "$work/run/frame_times.txt" | sort -n |
  awk '{ v[NR] = $1; s += $1 }
       END {
         printf "frames %d  mean %.2f ms  median %.2f ms  min %.2f ms  p95 %.2f ms  max %.2f ms\n",
                NR, s / NR, v[int(NR / 2) + 1], v[1], v[int(NR * 0.95)], v[NR]
       }'
