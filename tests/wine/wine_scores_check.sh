#!/usr/bin/env bash
# The high-score table of the Windows build in real windows: Wine in Xvfb with a fresh prefix,
# keys through xdotool. The game starts as a shortcut with another start folder starts it: the
# pictures beside zentrix.exe, the current folder without them. A prepared scores.dat shows in
# Game > High Scores; a whole game is played to its end with the ship still and G held (the
# desktop repeating it, as every desktop does); the name dialog comes with an empty box, "ace" is
# typed and Enter pressed; scores.dat in the current folder then holds exactly "ACE", CR, LF and
# the score (written over the file that was there), and Game > High Scores shows it. The boxes
# and the dialog are held pixel for pixel against the same drawn by the host probe from the texts
# this script expects; the probe's box refuses a character the code page lacks.
# Usage: wine_scores_check.sh ZENTRIX_EXE HOST_PROBE_EXE XHELPER SHOT_CHECK ASSETS_DIR
set -euo pipefail
exe="$1"
probe="$2"
xhelper="$3"
check="$4"
assets="$5"

# shellcheck source=SCRIPTDIR/../window/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window/window_check_lib.sh" wine_scores_check wine-score-shots

[ -x "$exe" ] || fail "no $exe"
[ -x "$probe" ] || fail "no $probe"
[ -f "$assets/title.bmp" ] || fail "no $assets/title.bmp"

start_xvfb
step "wineboot"
start_wine
# A caret that blinks would make two shots of one dialog differ.
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1 ||
  fail "could not stop the caret blinking"
# The unpacked zip: the pictures beside the program.
mkdir "$work/game"
cp "$exe" "$assets"/*.bmp "$work/game/"
exe="$work/game/$(basename "$exe")"
log="$work/run/probe.log"

# The probe's references: the boxes for the texts given, then the name dialog; with with_held
# set, the name dialog once more on a press of N.
# Usage: [with_held=yes] references NAME TEXT [NAME TEXT]
references() {
  rm -f "$work/run"/box*.txt "$work/run/held.txt" "$log"
  [ -z "${with_held:-}" ] || : >"$work/run/held.txt"
  local n=0
  while [ $# -ge 2 ]; do
    n=$((n + 1))
    printf '%s' "$2" >"$work/run/box$n.txt"
    shift 2
  done
  launch "Zentrix probe" 60000 wine "$probe"
}
reference_box() {
  "$xhelper" wait "High Scores" 30000 >/dev/null || fail "the probe showed no box"
  sleep 0.5
  window_shot "$1" "High Scores"
  xdotool key Return
}

prepared_text="$(high_scores_text $'\r' BOB 120 $'\xc9MILE' 57)"
step "the host alone: the prepared table's box and the name dialog"
with_held=yes references box-expected-1 "$prepared_text" box-expected-1b "$prepared_text"
reference_box box-expected-1
reference_box box-expected-1b
type_ace_into_the_probe_dialog
waiting_for_n() { grep -qxF "waiting for N" "$log"; }
wait_for 30 "probe waiting for N" waiting_for_n
grep -qxF "commit 'ACE'" "$log" || fail "the probe's dialog gave no ACE"

step "the host alone: keys held as the name dialog opens type nothing until released"
hold_n_as_the_dialog_opens 30000
expect_exit_zero "the probe's dialogs"
grep -qxF "commit 'AN'" "$log" ||
  fail "N held as the dialog opened, then A, then N again gave not AN: $(grep commit "$log")"
read -r _ client_w client_h < <(grep '^client' "$log") || fail "the probe wrote no client size"
# Shown twice, drawn the same twice: the pictures can be held against each other.
same_window box-expected-1 box-expected-1b "one box drawn twice"

step "a prepared table in Game > High Scores"
# Windows-1252 bytes, and a line end after the last score as a text editor leaves it.
printf 'BOB\r\n120\r\n\xc9MILE\r\n57\r\n' >"$work/run/scores.dat"
launch "Zentrix!" 60000 wine "$exe"
client_x=""
# The title picture from the program's folder.
title_screen
open_menu game
click_item 1
"$xhelper" wait "High Scores" 30000 >/dev/null || fail "no box titled High Scores"
sleep 0.5
window_shot box-prepared "High Scores"
xdotool key Return
window_gone "High Scores" "closing of the High Scores box"
same_window box-prepared box-expected-1 "the prepared table's box is not the expected text"

step "a whole game to its end: the ship still, G held"
# A file with no entry in it (a name without its score): the save must replace it.
printf 'OLD' >"$work/run/scores.dat"
play_to_the_name_dialog
type_ace_into_the_game_dialog shots
dialogs_as_the_probes
[ ! -e "$work/game/scores.dat" ] || fail "scores.dat was written beside the program"

step "Game > High Scores shows the new table"
sleep 1
open_menu game
click_item 1
"$xhelper" wait "High Scores" 30000 >/dev/null || fail "no box titled High Scores"
sleep 0.5
window_shot box-game "High Scores"
xdotool key Return
sleep 0.5
open_menu game
click_item 2
expect_exit_zero "Game > Exit"

step "the host alone: the new table's box"
references box-expected-2 "$(high_scores_text "" ACE "$score")"
reference_box box-expected-2
"$xhelper" wait "High Score!" 30000 >/dev/null || fail "the probe showed no dialog"
xdotool type X
xdotool key Return
expect_exit_zero "the probe's dialog"
same_window box-game box-expected-2 "the new table's box is not the expected text"

passed "all"
