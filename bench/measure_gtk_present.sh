#!/usr/bin/env bash
# Measures the GTK host's present in the running game (a measurement, not a test): runs the timed
# build (target zentrix_frametime of src/platform/gtk) in a private Xvfb, starts play with G, and
# prints statistics of 600 frames of play: how long a present takes (every other frame), against
# a plain copy of the same back buffer (timed in the frames between, as the frame left the cache
# and once more with it warm), and the period between presents.
# Usage: measure_gtk_present.sh ZENTRIX_FRAMETIME PICTURES_FOLDER
set -euo pipefail
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
pictures="$2"
[ -x "$exe" ] || { echo "measure_gtk_present.sh: no $exe" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../tests/window/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/window_check_lib.sh" measure_gtk_present
start_xvfb
cp "$pictures"/*.bmp "$work/run/"
(cd "$work/run" && exec "$exe") >"$work/game.log" 2>&1 &
game_pid=$!
sleep 1.5
hold g 0.3
# 700 frames at 15 ms take 10.5 s.
for _ in $(seq 300); do
  [ -s "$work/run/frame_times.txt" ] && break
  sleep 0.1
done
sleep 0.2
[ -s "$work/run/frame_times.txt" ] || fail "no frame times written"
[ -n "${SHOW_LOG:-}" ] && cat "$work/game.log" >&2

# The first 100 frames (start-up and the title screen) are left out.
awk 'NR > 100 {
       if ($2 >= 0) { n++; present[n] = $2; sp += $2 }
       if ($3 >= 0) { c++; copy[c] = $3; sc += $3; warm[c] = $4; sw += $4 }
       if (NR > 101) { m++; period[m] = ($1 - prev) / 1000.0; spd += period[m]; spd2 += period[m] ^ 2 }
       prev = $1
     }
     function sort(a, k,   i, j, t) {
       for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
     }
     END {
       sort(present, n); sort(copy, c); sort(warm, c); sort(period, m)
       mp = present[int(n / 2) + 1]; mc = copy[int(c / 2) + 1]; mw = warm[int(c / 2) + 1]
       printf "frames %d (presents timed in %d, copies in %d)\n", m + 1, n, c
       printf "present: mean %.0f us, median %d us, p95 %d us, max %d us\n", sp / n, mp, present[int(n * 0.95)], present[n]
       printf "copy of the back buffer as the frame left it: mean %.0f us, median %d us\n", sc / c, mc
       printf "the same copy again at once, cache warm: mean %.0f us, median %d us\n", sw / c, mw
       printf "present / copy: %.1f (medians), %.1f (means); present / warm copy: %.1f (medians)\n",
              mp / (mc > 0 ? mc : 1), (sp / n) / (sc / c > 0 ? sc / c : 1), mp / (mw > 0 ? mw : 1)
       mean = spd / m
       printf "frame period: mean %.2f ms, sd %.2f ms, median %.2f ms, min %.2f ms, p5 %.2f ms, p95 %.2f ms, max %.2f ms\n",
              mean, sqrt(spd2 / m - mean * mean), period[int(m / 2) + 1], period[1], period[int(m * 0.05) + 1], period[int(m * 0.95)], period[m]
     }' "$work/run/frame_times.txt"
