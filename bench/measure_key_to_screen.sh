#!/usr/bin/env bash
# Key to screen in a real window (a measurement, not a test): the game in a private Xvfb at 24
# bits (the Windows build under Wine in a fresh prefix), play started with G, then
# key_to_screen's presses of D and A and the time each takes to move the ship on the screen, and
# the gaps between frames reaching the screen. The timed builds (zentrix_frametime) also give
# the game's own frame period over the same run. With KEY_TO_SCREEN_TRACE=1 the game runs under
# strace (its sleeps and its requests to the X server), and key_to_screen/trace_periods.py sets
# the game's own presents beside the frames on the screen: which of the two made each long gap.
# (strace is in the test set of packages, scripts/install-deps.sh; `make bench` runs untraced.)
# Usage: [KEY_TO_SCREEN_TRACE=1] measure_key_to_screen.sh KEY_TO_SCREEN PROGRAM PICTURES [PRESSES]
#   PROGRAM: the Linux program, or a .exe run under Wine.
set -euo pipefail
measure="$1"
program="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
pictures="$3"
presses="${4:-100}"
[ -x "$measure" ] || { echo "measure_key_to_screen.sh: no $measure" >&2; exit 1; }
[ -f "$program" ] || { echo "measure_key_to_screen.sh: no $program" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../tests/window/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/window_check_lib.sh" key_to_screen
start_xvfb
cp "$pictures"/*.bmp "$work/run/"
run=("$program")
if [[ "$program" == *.exe ]]; then
  start_wine
  run=(wine "$program")
fi
frames=()
if [ "${KEY_TO_SCREEN_TRACE:-}" = 1 ]; then
  # Only these calls stop the game (seccomp): the loop's sleep (Wine's Sleep is a pselect6) and
  # the writes to the X server.
  run=(strace -f --seccomp-bpf -qq -ttt -T -e 'trace=clock_nanosleep,pselect6,writev'
       -o "$work/trace.txt" "${run[@]}")
  frames=("$work/frames.txt")
fi
(cd "$work/run" && exec "${run[@]}") >"$work/game.log" 2>&1 &
game_pid=$!
window_up() { xdotool search --onlyvisible --name '^Zentrix!$' >/dev/null; }
wait_for 60 "game window" window_up >/dev/null
sleep 1.5
hold g 0.7
sleep 1
"$measure" "$pictures/ship.bmp" "Zentrix!" "$presses" "${frames[@]}" || fail "the measure failed"
if [ ${#frames[@]} -gt 0 ]; then
  python3 "$(dirname "${BASH_SOURCE[0]}")/key_to_screen/trace_periods.py" "$work/trace.txt" \
    "${frames[0]}" || fail "no figures from the trace"
fi

if [ -s "$work/run/frame_times.txt" ]; then
  # Presents 101 on (the first hundred are start-up and the title screen).
  awk 'NR > 101 { p = ($1 - prev) / 1000.0; v[++n] = p; if (p > 17) over++ } { prev = $1 }
       END {
         for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
         printf "the game'"'"'s own presents, %d periods: median %.1f ms, p95 %.1f ms, max %.1f ms, over 17 ms: %d\n",
                n, v[int(n / 2) + 1], v[int(n * 0.95)], v[n], over + 0
       }' "$work/run/frame_times.txt"
fi
