#!/usr/bin/env bash
# The Windows build in a real window: Wine in Xvfb with a fresh prefix, keys through xdotool,
# screenshots read back by shot_check. The host probe comes first: it shows a frame of known
# pixels, which tells the client size, then a message box and the name dialog. The game then
# starts play, where the status line is checked, W, A, S and D fly the ship and held fire scores
# on the aliens that come (in a fresh game from Game > New Game), and is left through Game > Exit,
# after D held while the Help menu or its Controls box opened has let the ship stand still; a
# second run is left through a close request. Both must end the process with status 0. Three
# more runs start as a launcher's "Run: Minimized" and "Run: Maximized" do, and must still show
# the window at its own size with the title screen, also when it stays minimized until the
# player restores it.
# Usage: wine_window_check.sh ZENTRIX_EXE HOST_PROBE_EXE SHOW_COMMAND_EXE XHELPER SHOT_CHECK
#        ASSETS_DIR
set -euo pipefail
exe="$1"
probe="$2"
show_command="$3"
xhelper="$4"
check="$5"
assets="$6"

# shellcheck source=SCRIPTDIR/../window/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window/window_check_lib.sh" wine_window_check wine-shots

[ -x "$exe" ] || fail "no $exe"
[ -x "$probe" ] || fail "no $probe"
[ -x "$show_command" ] || fail "no $show_command"
[ -f "$assets/title.bmp" ] || fail "no $assets/title.bmp"

start_xvfb
step "wineboot"
start_wine

cp "$assets"/*.bmp "$work/run/"

step "the host alone: present, message box, name dialog"
launch "Zentrix probe" 60000 wine "$probe"
log="$work/run/probe.log"
presenting() { grep -q '^presenting' "$log" 2>/dev/null; }
wait_for 30 "present from the probe" presenting
# The game's window is made the same way, so its client area has the same size.
read -r _ client_w client_h < <(grep '^client' "$log") || fail "the probe wrote no client size"
frame_check() { "$check" frame "$(shot probe)" "$client_w" "$client_h"; }
wait_for 20 "frame of the probe's on the screen" frame_check >/dev/null
xdotool key n
"$xhelper" wait "Probe box" 30000 >/dev/null || fail "no message box"
xdotool key Return
"$xhelper" wait "High Score!" 30000 >/dev/null || fail "no name dialog"
# An empty name and Escape leave the dialog open; the focus starts in the edit box, which turns
# the letters to upper case.
xdotool key Return
sleep 0.2
xdotool key Escape
sleep 0.2
LC_ALL=C.UTF-8 xdotool type --delay 30 'ab cé'
xdotool key Return
wait_for 30 "end of the probe" not_running
grep -q '^ok$' "$log" || { cat "$log" >&2; fail "the host probe saw something wrong"; }
expect_exit_zero "the name dialog"

step "first run: the title screen"
launch "Zentrix!" 60000 wine "$exe"
client_x=""
title_screen
echo "client area at ($client_x, $client_y), $client_w by $client_h"

play_and_fly

# The game is running again once its stars have moved: two shots of the client area differ.
client_differing() {
  "$check" differing "$1" "$2" "$client_x" "$client_y" "$client_x" "$client_y" "$client_w" \
    "$client_h"
}
frames_run() {
  local out
  out="$(client_differing "$(shot running-before)" "$(sleep 0.3 && shot running-after)")" ||
    return 1
  [ "$(field "$out" differing 2)" -gt 0 ]
}

# After the menu or box has closed: the game runs frames again, and the ship stays where it is
# over half a second of them.
stands_still() {
  wait_for 30 "frames after the $1 closed" frames_run >/dev/null
  ship_at "after-$1"
  local x="$ship_x"
  sleep 0.5
  wait_for 30 "frames after the $1 closed" frames_run >/dev/null
  ship_at "after-$1-later"
  [ "$ship_x" -eq "$x" ] || fail "the ship flew on from x $x to $ship_x after the $1 closed"
}

step "D held while the Help menu opens: the ship stands still after"
# From the left part of the play area, so that a ship left flying right has room to show it.
fly_until "flight to the left part with A" '[ "$ship_x" -lt 200 ]' to-the-left -- a
xdotool keydown d
sleep 0.3
open_menu help
xdotool keyup d
sleep 0.3
# The first Escape closes the menu, the second leaves the menu bar.
xdotool key Escape
sleep 0.2
xdotool key Escape
stands_still menu

step "D held while the Controls box opens: the ship stands still after"
fly_until "flight to the left part with A" '[ "$ship_x" -lt 200 ]' to-the-left-again -- a
xdotool keydown d
sleep 0.3
open_menu help
click_item 0
"$xhelper" wait "Controls" 30000 >/dev/null || fail "no box titled Controls"
xdotool keyup d
sleep 0.3
"$xhelper" close "Controls" || fail "could not ask the box to close"
window_gone "Controls" "closing of the Controls box"
stands_still box

# A ship that stands under the aliens' fire loses its shields in about 40 s of play: the fight
# has a fresh game of its own, so that a slow machine's longer steps cannot end it first.
step "Game > New Game: the title screen, then a fresh game"
open_menu game
click_item 0
title_screen
hold g 0.7
wait_for 30 "start of a fresh game" playing_check

fight

step "Game > Exit"
open_menu game
click_item 2
expect_exit_zero "Game > Exit"

step "second run: a close request"
launch "Zentrix!" 60000 wine "$exe"
title_screen
"$xhelper" close "Zentrix!" || fail "could not ask the window to close"
expect_exit_zero "the close request"

# The launcher's show command reaches only the first ShowWindow of the window (Wine does not apply
# it, so the program applies it at once): the game must still show its 640 by 480 window and
# draw the title screen in the client area the probe had. min-held keeps the window minimized
# until the player restores it after 1.5 s; the game must then draw all the same.
for mode in min max min-held; do
  step "started with the show command $mode"
  launch "Zentrix!" 60000 wine "$show_command" "$mode"
  # min-held restores the window 1.5 s after it started; until then it may show nothing.
  [ "$mode" != min-held ] || sleep 2
  client_x=""
  title_screen
  read -r _ _ win_w win_h < <("$xhelper" geometry "Zentrix!") || fail "no geometry of the window"
  [ "$win_w $win_h" = "640 480" ] || fail "started $mode, the window is $win_w by $win_h"
  "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
  expect_exit_zero "the close request after starting $mode"
done

passed "all"
