# shellcheck shell=bash
# What the real-window checks share, the GTK build's and the Windows build's under Wine: a
# private Xvfb with no window manager, a run folder with the pictures, the program started and
# waited for, screenshots read back by shot_check, keys through xdotool.
#
# Every step waits for what it expects (wait_for), as long as a slow or busy machine needs and no
# longer than it must, rather than sleeping a fixed time and looking once; a step that fails says
# which step it was and what it saw last. WAIT_SCALE (default 1) stretches every limit.
# Sourced as: source window_check_lib.sh NAME [SHOTS]; the sourcing script sets xhelper, check
# and assets where it uses what needs them.

check_name="$1"
# Screenshots stay beside the test (the ctest working folder) for a look when something fails.
shots="${2:+$PWD/$2}"
if [ -n "$shots" ]; then
  rm -rf "$shots"
  mkdir -p "$shots"
fi

# shellcheck source=SCRIPTDIR/../wine/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine_prefix.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-$check_name.XXXXXX")"
mkdir "$work/run"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  stop_wine_prefix "$work/prefix"
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

current_step=""
fail() {
  echo "$check_name: ${current_step:+step \"$current_step\": }$*" >&2
  if [ -s "$work/game.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/game.log" >&2
  fi
  exit 1
}
step() {
  current_step="$*"
  echo "== $*"
}

# Runs COMMAND until it succeeds, for up to LIMIT seconds (times WAIT_SCALE), a moment between
# tries; its output of the try that succeeded goes to stdout. Otherwise the step fails with
# "no WHAT within N s" and what the last try printed. COMMAND runs in this shell, so what it sets
# stays set; it must report by its status, never by fail, whose words would go unseen.
# Usage: wait_for LIMIT WHAT COMMAND...
wait_for() {
  local limit what deadline
  limit="$(awk -v l="$1" -v s="${WAIT_SCALE:-1}" 'BEGIN { printf "%d", l * s + 0.5 }')"
  what="$2"
  shift 2
  deadline=$((SECONDS + limit))
  while ! "$@" >"$work/wait.out" 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "no $what within $limit s: $(tail -n 5 "$work/wait.out")"
    fi
    sleep 0.2
  done
  cat "$work/wait.out"
}

# Succeeds while no window has this title.
no_window() { ! "$xhelper" wait "$1" 0 >/dev/null 2>&1; }
# Waits for the window with this title to go.
# Usage: window_gone TITLE WHAT
window_gone() { wait_for 20 "$2" no_window "$1" >/dev/null; }

# Xvfb picks a free display itself and writes its number to descriptor 3. The screen is
# xvfb_screen where the check sets it. It keeps its keyboard as set while no client is connected
# (-noreset): the keys bound below stay bound between programs.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset \
    3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # The letters the checks type that the plain US keyboard lacks get keys of their own, as on a
  # keyboard that has them; typed through a key xdotool remaps for the moment, one could arrive
  # before the program has read the new map, and be lost.
  if [ -n "${xhelper:-}" ]; then
    "$xhelper" keysyms eacute ydiaeresis EuroSign Greek_OMEGA || fail "could not bind the keys"
  fi
}

# A fresh Wine prefix of the check's own (make_wine_prefix), and Managed=N, since without a
# window manager every window close otherwise waits 2 s.
start_wine() {
  make_wine_prefix "$work/prefix" || fail "wineboot failed"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
    fail "could not set Managed=N"
}

# Starts the command from the run folder, its output in game.log, and waits up to TIMEOUT ms
# for its window.
# Usage: launch TITLE TIMEOUT COMMAND...
launch() {
  local title="$1" timeout="$2"
  shift 2
  (cd "$work/run" && exec "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
  "$xhelper" wait "$title" "$timeout" >/dev/null || fail "no window titled $title"
}

# Waits for the program to end and checks its exit status.
not_running() { ! kill -0 "$game_pid" 2>/dev/null; }
expect_exit_zero() {
  wait_for 30 "end of the program after $1" not_running >/dev/null
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
}

shot() {
  "$xhelper" shot "$shots/$1.bmp" || fail "no screenshot $1"
  echo "$shots/$1.bmp"
}

# Field N of the first line of shot_check's output that starts with KEY; of the line of item I.
field() { awk -v k="$2" -v n="$3" '$1 == k { print $n; exit }' <<<"$1"; }
item() { awk -v i="$2" -v n="$3" '$1 == "item" && $2 == i { print $n }' <<<"$1"; }

# Holds the key down for the time given, then lets it go.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# Presses and releases a key, slowly enough for the program to see each state.
press() {
  hold "$1" 0.2
  sleep 0.2
}

# The title screen with the client area at (client_x, client_y) of client_w by client_h, or
# found on the screen where client_x is empty; sets found to what shot_check saw.
title_check() {
  "$check" title "$(shot title)" "$assets/title.bmp" "$client_w" "$client_h" \
    ${client_x:+"$client_x" "$client_y"}
}
title_screen() {
  found="$(wait_for 30 "title screen as expected" title_check)"
  client_x="$(field "$found" client 2)"
  client_y="$(field "$found" client 3)"
}

# Opens the menu whose name is at (x, y) with its left edge at LEFT and lists its items; the
# menu must hold three.
# Usage: open_menu game|help
menu_check() {
  "$check" menu "$(shot "menu-$1")" "$client_x" "$client_y" "$(field "$found" "$1" 4)"
}
open_menu() {
  xdotool mousemove "$(field "$found" "$1" 2)" "$(field "$found" "$1" 3)" click 1
  items="$(wait_for 15 "open $1 menu" menu_check "$1")"
  [ "$(item "$items" 2 2)" != "" ] && [ "$(item "$items" 3 2)" = "" ] ||
    fail "the $1 menu does not hold three items: $items"
}
# Clicks item N of the menu open_menu listed.
click_item() { xdotool mousemove "$(item "$items" "$1" 3)" "$(item "$items" "$1" 4)" click 1; }

# Where the ship is, in client coordinates; with a place it came from, nothing of it may be
# left there. Sets ship_x and ship_y.
# Usage: ship_at NAME [FROMX FROMY]
ship_check() {
  "$check" ship "$(shot "$1")" "$assets/ship.bmp" "$client_x" "$client_y" "$client_w" \
    "$client_h" "${@:2}"
}
ship_at() {
  local seen
  seen="$(ship_check "$@")" || fail "the ship is not as expected ($1): $seen"
  ship_x="$(field "$seen" ship 2)"
  ship_y="$(field "$seen" ship 3)"
  echo "ship at ($ship_x, $ship_y)"
}

# The ship where the shell test TEST holds of $ship_x and $ship_y, with nothing of it left at
# (FROMX, FROMY) when given. Usage: ship_where NAME TEST [FROMX FROMY]
ship_where() {
  local seen
  seen="$(ship_check "$1" "${@:3}")" || { echo "$seen"; return 1; }
  ship_x="$(field "$seen" ship 2)"
  ship_y="$(field "$seen" ship 3)"
  echo "ship at ($ship_x, $ship_y)"
  eval "$2"
}

# Flies the ship in short presses of KEYS (one or more, held together, pressed in that order)
# until it stands where TEST says: as many presses as a slow machine needs, and the ship never
# far past the place, as one long hold would leave it while each screenshot is read. Sets
# ship_x and ship_y. Usage: fly_until WHAT TEST NAME [FROMX FROMY] -- KEY...
fly_until() {
  local what="$1" test="$2" args=() key n=0 deadline
  shift 2
  while [ "$1" != -- ]; do
    args+=("$1")
    shift
  done
  shift
  deadline=$((SECONDS + 30))
  while :; do
    n=$((n + 1))
    for key in "$@"; do
      xdotool keydown "$key"
      sleep 0.15
    done
    sleep 0.15
    for key in "$@"; do xdotool keyup "$key"; done
    # Where the ship stopped once the game saw the keys go.
    wait_for 20 "ship standing still after a press for $what" ship_settled \
      "${args[0]}-$n" >/dev/null
    eval "$test" && break
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "no $what within 30 s of presses: the ship stands at ($ship_x, $ship_y)"
  done
  ship_at "${args[@]}"
}

# Succeeds when the ship is where the previous call (or ship_at) saw it, then sets ship_x and
# ship_y; otherwise keeps the new place for the next try.
ship_settled() {
  local was="$ship_x $ship_y"
  ship_where "$1" '[ "$ship_x $ship_y" = "'"$was"'" ]'
}

# G held on the title screen starts play: the title goes, the status line comes, and W, A, S
# and D fly the ship 3 pixels a frame, the later of two opposite keys winning.
playing_check() {
  "$check" playing "$(shot playing)" "$assets/title.bmp" "$client_x" "$client_y" "$client_w" \
    "$client_h"
}
play_and_fly() {
  step "G held: play starts"
  hold g 0.7
  wait_for 30 "start of play" playing_check

  step "the ship flies"
  ship_at ship-start
  [ "$ship_x $ship_y" = "310 360" ] || fail "the ship starts at ($ship_x, $ship_y), not (310, 360)"
  # Each key is held until the ship is where it should be; what it must not change is checked
  # on the way.
  fly_until "flight right with D" '[ "$ship_y" -eq 360 ] && [ "$ship_x" -gt 350 ]' ship-right \
    310 360 -- d
  [ "$ship_y" -eq 360 ] || fail "D flew the ship off its row"
  local x="$ship_x"
  # A pressed while D is held: the later key wins, so the ship turns left.
  fly_until "flight left with A pressed while D is held" "[ \"\$ship_x\" -lt $((x - 30)) ]" \
    ship-left -- d a
  [ "$ship_y" -eq 360 ] || fail "A flew the ship off its row"
  x="$ship_x"
  fly_until "flight up with W" '[ "$ship_y" -lt 330 ]' ship-up -- w
  [ "$ship_x" -eq "$x" ] || fail "W flew the ship sideways"
  local y="$ship_y"
  fly_until "flight down with S" "[ \"\$ship_y\" -gt $((y + 15)) ]" ship-down -- s
  [ "$ship_x" -eq "$x" ] || fail "S flew the ship sideways"
}

# Play goes on: aliens come down from above with their health bars, and with Homing Missiles
# chosen and G held the score on the status line is no longer 0.
combat_check() {
  "$check" combat "$(shot combat)" "$assets/alien.bmp" "$client_x" "$client_y" "$client_w" \
    "$client_h"
}
fight() {
  step "aliens come; held fire scores"
  press 4
  xdotool keydown g
  local start="$SECONDS"
  wait_for 90 "alien with a changed score" combat_check >"$work/combat.txt"
  xdotool keyup g
  echo "$(cat "$work/combat.txt"), after $((SECONDS - start)) s of fire"
}

# A whole game to its end: the ship still and G held until the aliens' shots bring up the name
# dialog, in about a minute.
play_to_the_name_dialog() {
  xdotool keydown g
  "$xhelper" wait "High Score!" 180000 >/dev/null || fail "no name dialog within 3 minutes"
  xdotool keyup g
  sleep 0.5
}

# The name typed into the dialogs, as the scores checks of every host type it: "ace" into the
# game's dialog, then the same dialog shown by the host probe with ACE typed (and a Greek capital
# omega, which the code page lacks, refused), each shot empty and with the name, to be held
# against each other by dialogs_as_the_probes.
# The game's dialog is open: "ace" typed, Enter; the dialog closes and scores.dat holds ACE and
# the score (expect_ace_entry, which sets score). With `shots`, the dialog is shot empty and with
# the name, for dialogs_as_the_probes.
# Usage: type_ace_into_the_game_dialog [shots]
type_ace_into_the_game_dialog() {
  [ "${1:-}" != shots ] || window_shot dialog-empty "High Score!"
  xdotool type --delay 50 ace
  sleep 0.3
  [ "${1:-}" != shots ] || window_shot dialog-ace "High Score!"
  xdotool key Return
  window_gone "High Score!" "closing of the name dialog"
  expect_ace_entry
}
# N held, as G is at the end of a game: the dialog opens at its press and the desktop repeats it
# into the box (only the last key pressed repeats). A pressed meanwhile types; N released and
# pressed again types, then Enter: the dialog must give AN, which the caller reads where its
# program tells it.
# Usage: hold_n_as_the_dialog_opens TIMEOUT_MS
hold_n_as_the_dialog_opens() {
  xdotool keydown n
  "$xhelper" wait "High Score!" "$1" >/dev/null || fail "no dialog titled High Score! with N held"
  sleep 1.5
  xdotool type a
  xdotool keyup n
  sleep 0.2
  xdotool type n
  xdotool key Return
}
# The probe is about to show its dialog: its shots, the omega refused, ACE typed, Enter.
type_ace_into_the_probe_dialog() {
  "$xhelper" wait "High Score!" 30000 >/dev/null || fail "the probe showed no dialog"
  sleep 0.5
  window_shot dialog-expected-empty "High Score!"
  LC_ALL=C.UTF-8 xdotool type "Ω"
  sleep 0.3
  window_shot dialog-expected-omega "High Score!"
  same_window dialog-expected-empty dialog-expected-omega "the box took a Greek capital omega"
  xdotool type --delay 50 ACE
  sleep 0.3
  window_shot dialog-expected-ace "High Score!"
  xdotool key Return
}
# The game's dialog, empty and with "ace" typed, is the probe's, empty and with ACE typed.
dialogs_as_the_probes() {
  same_window dialog-empty dialog-expected-empty "the game's dialog is not the host's"
  same_window dialog-ace dialog-expected-ace "\"ace\" typed does not show as ACE typed"
  [ "$(differing dialog-ace dialog-empty)" -gt 30 ] || fail "the typed name does not show"
}

# scores.dat in the run folder (or the folder scores_folder names) holds exactly ACE, CR, LF and
# a score, and no temporary file is left beside it. Sets score.
ace_saved() { [ "$(head -c 3 "${scores_folder:-$work/run}/scores.dat" 2>/dev/null)" = ACE ]; }
expect_ace_entry() {
  local table="${scores_folder:-$work/run}/scores.dat"
  wait_for 20 "scores.dat starting with ACE" ace_saved >/dev/null
  ! compgen -G "$table*.tmp" >/dev/null || fail "a temporary file was left behind"
  score="$(tail -c +6 "$table")"
  [[ "$score" =~ ^(0|-?[1-9][0-9]*)$ ]] ||
    fail "scores.dat holds no score after its name: $(od -c "$table")"
  printf 'ACE\r\n%s' "$score" | cmp -s - "$table" ||
    fail "scores.dat does not hold ACE, CR, LF and the score: $(od -c "$table")"
  echo "scores.dat holds ACE, CR, LF, $score"
}

passed() {
  [ -z "$shots" ] || rm -rf "$shots"
  echo "$check_name: $1 passed"
}

# A screenshot of the window with this title, kept under NAME with the window's place and size,
# for holding it against another window's with `differing`; taken once two shots in a row show
# the window the same, so that a window still being drawn is not held against a finished one.
# Usage: window_shot NAME TITLE
declare -A shot_of=() geometry_of=()
steady_window() {
  local geometry x y w h out
  geometry="$("$xhelper" geometry "$2")" || return 1
  read -r x y w h <<<"$geometry"
  "$xhelper" shot "$shots/$1.bmp" || return 1
  if [ -f "$shots/$1.previous.bmp" ] && [ "$geometry" = "${geometry_of[$1]:-}" ]; then
    out="$("$check" differing "$shots/$1.bmp" "$shots/$1.previous.bmp" "$x" "$y" "$x" "$y" \
      "$w" "$h")" || return 1
    if [ "$(field "$out" differing 2)" -eq 0 ]; then
      rm -f "$shots/$1.previous.bmp"
      return 0
    fi
  fi
  geometry_of[$1]="$geometry"
  mv "$shots/$1.bmp" "$shots/$1.previous.bmp"
  echo "the window $2 is still changing"
  return 1
}
window_shot() {
  "$xhelper" wait "$2" 0 >/dev/null 2>&1 || fail "no window titled $2 to shoot"
  rm -f "$shots/$1.previous.bmp"
  geometry_of[$1]=""
  # In this shell, not a subshell: the geometry it keeps must reach the caller.
  wait_for 20 "steady picture of $2" steady_window "$1" "$2" >/dev/null
  shot_of[$1]="$shots/$1.bmp"
}

# How many pixels of two window shots differ; both windows must have the same size.
# Usage: differing NAME_A NAME_B
differing() {
  local ax ay aw ah bx by bw bh out
  read -r ax ay aw ah <<<"${geometry_of[$1]}"
  read -r bx by bw bh <<<"${geometry_of[$2]}"
  [ "$aw $ah" = "$bw $bh" ] || fail "$1 is $aw by $ah pixels, $2 is $bw by $bh"
  out="$("$check" differing "${shot_of[$1]}" "${shot_of[$2]}" "$ax" "$ay" "$bx" "$by" "$aw" \
    "$ah")" || fail "cannot hold $1 against $2"
  field "$out" differing 2
}

# The two shots must show the same window, pixel for pixel.
# Usage: same_window NAME_A NAME_B WHAT
same_window() {
  local n
  n="$(differing "$1" "$2")"
  [ "$n" -eq 0 ] || fail "$3: $n pixels differ between $1 and $2"
}

# The High Scores box's text for a table of NAME SCORE pairs, as the file's bytes give it: each
# name and score but the last score ends in CR LF; the last score ends in LAST_END, empty when
# the file ends right after it.
# Usage: high_scores_text LAST_END NAME SCORE [NAME SCORE]...
high_scores_text() {
  local text=$'Top 10 Scores:\n~~~~~~~~~~~' rule='------------------------' i=1 last="$1"
  shift
  while [ $# -ge 2 ]; do
    local end=$'\r'
    [ $# -eq 2 ] && end="$last"
    text+=$'\n'"$rule"$'\n'"$i. $1"$'\r\n'"    $2$end"
    i=$((i + 1))
    shift 2
  done
  printf '%s' "$text"$'\n'"$rule"
}
