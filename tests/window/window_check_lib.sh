# shellcheck shell=bash
# What the real-window checks share, the GTK build's and the Windows build's under Wine: a
# private Xvfb with no window manager, a run folder with the pictures, the program started and
# waited for, screenshots read back by shot_check, keys through xdotool.
# Sourced as: source window_check_lib.sh NAME [SHOTS]; the sourcing script sets xhelper, check
# and assets where it uses what needs them.

check_name="$1"
# Screenshots stay beside the test (the ctest working folder) for a look when something fails.
shots="${2:+$PWD/$2}"
if [ -n "$shots" ]; then
  rm -rf "$shots"
  mkdir -p "$shots"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-$check_name.XXXXXX")"
mkdir "$work/run"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -d "$work/prefix" ]; then WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$check_name: $*" >&2
  if [ -s "$work/game.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/game.log" >&2
  fi
  exit 1
}
step() { echo "== $*"; }

# Xvfb picks a free display itself and writes its number to descriptor 3. The screen is
# xvfb_screen where the check sets it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

# A fresh Wine prefix of the check's own, quiet, no desktop menu entries, no .NET or browser
# installers; and Managed=N, since without a window manager every window close otherwise
# waits 2 s.
start_wine() {
  export WINEPREFIX="$work/prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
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
expect_exit_zero() {
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the program is still running after $1"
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
title_screen() {
  sleep 1
  found="$("$check" title "$(shot title)" "$assets/title.bmp" "$client_w" "$client_h" \
    ${client_x:+"$client_x" "$client_y"})" || fail "title screen not as expected"
  client_x="$(field "$found" client 2)"
  client_y="$(field "$found" client 3)"
}

# Opens the menu whose name is at (x, y) with its left edge at LEFT and lists its items; the
# menu must hold three.
# Usage: open_menu game|help
open_menu() {
  xdotool mousemove "$(field "$found" "$1" 2)" "$(field "$found" "$1" 3)" click 1
  sleep 0.5
  items="$("$check" menu "$(shot "menu-$1")" "$client_x" "$client_y" \
    "$(field "$found" "$1" 4)")" || fail "the $1 menu did not open"
  [ "$(item "$items" 2 2)" != "" ] && [ "$(item "$items" 3 2)" = "" ] ||
    fail "the $1 menu does not hold three items: $items"
}
# Clicks item N of the menu open_menu listed.
click_item() { xdotool mousemove "$(item "$items" "$1" 3)" "$(item "$items" "$1" 4)" click 1; }

# Where the ship is, in client coordinates; with a place it came from, nothing of it may be
# left there. Sets ship_x and ship_y.
# Usage: ship_at NAME [FROMX FROMY]
ship_at() {
  local seen
  seen="$("$check" ship "$(shot "$1")" "$assets/ship.bmp" "$client_x" "$client_y" "$client_w" \
    "$client_h" "${@:2}")" || fail "the ship is not as expected ($1)"
  ship_x="$(field "$seen" ship 2)"
  ship_y="$(field "$seen" ship 3)"
  echo "ship at ($ship_x, $ship_y)"
}

# G held on the title screen starts play: the title goes, the status line comes, and W, A, S
# and D fly the ship 3 pixels a frame, the later of two opposite keys winning.
play_and_fly() {
  step "G held: play starts"
  hold g 0.7
  sleep 0.5
  "$check" playing "$(shot playing)" "$assets/title.bmp" "$client_x" "$client_y" "$client_w" \
    "$client_h" || fail "play did not start"

  step "the ship flies"
  ship_at ship-start
  [ "$ship_x $ship_y" = "310 360" ] || fail "the ship starts at ($ship_x, $ship_y), not (310, 360)"
  hold d 0.5
  sleep 0.2
  ship_at ship-right 310 360
  [ "$ship_x" -gt 350 ] && [ "$ship_y" -eq 360 ] || fail "D did not fly the ship right"
  local x="$ship_x"
  # A pressed while D is held: the later key wins, so the ship turns left.
  xdotool keydown d
  sleep 0.15
  xdotool keydown a
  sleep 0.5
  xdotool keyup d
  xdotool keyup a
  sleep 0.2
  ship_at ship-left
  [ "$ship_x" -lt $((x - 30)) ] && [ "$ship_y" -eq 360 ] ||
    fail "A pressed while D was held did not fly the ship left (from x $x)"
  x="$ship_x"
  hold w 0.4
  sleep 0.2
  ship_at ship-up
  [ "$ship_y" -lt 330 ] && [ "$ship_x" -eq "$x" ] || fail "W did not fly the ship up"
  local y="$ship_y"
  hold s 0.2
  sleep 0.2
  ship_at ship-down
  [ "$ship_y" -gt $((y + 15)) ] && [ "$ship_x" -eq "$x" ] || fail "S did not fly the ship down"
}

# Play goes on: aliens come down from above with their health bars, and with Homing Missiles
# chosen and G held the score on the status line is no longer 0 within 30 s of fire.
fight() {
  step "aliens come; held fire scores"
  press 4
  xdotool keydown g
  local seen=""
  for i in $(seq 15); do
    sleep 2
    if "$check" combat "$(shot "combat-$i")" "$assets/alien.bmp" "$client_x" "$client_y" \
      "$client_w" "$client_h" >"$work/combat.txt" 2>&1; then
      seen="$i"
      break
    fi
  done
  xdotool keyup g
  [ -n "$seen" ] || fail "no alien with a changed score in 30 s: $(cat "$work/combat.txt")"
  echo "$(cat "$work/combat.txt"), after $((seen * 2)) s of fire"
}

# A whole game to its end: the ship still and G held until the aliens' shots bring up the name
# dialog, in about a minute.
play_to_the_name_dialog() {
  xdotool keydown g
  "$xhelper" wait "High Score!" 180000 >/dev/null || fail "no name dialog within 3 minutes"
  xdotool keyup g
  sleep 0.5
}

# scores.dat in the run folder holds exactly ACE, CR, LF and a score, and no temporary file is
# left beside it. Sets score.
expect_ace_entry() {
  for _ in $(seq 50); do
    [ "$(head -c 3 "$work/run/scores.dat" 2>/dev/null)" = ACE ] && break
    sleep 0.1
  done
  [ -f "$work/run/scores.dat" ] || fail "no scores.dat after the name entry"
  ! compgen -G "$work/run/scores.dat*.tmp" >/dev/null || fail "a temporary file was left behind"
  score="$(tail -c +6 "$work/run/scores.dat")"
  [[ "$score" =~ ^(0|-?[1-9][0-9]*)$ ]] ||
    fail "scores.dat holds no score after its name: $(od -c "$work/run/scores.dat")"
  printf 'ACE\r\n%s' "$score" | cmp -s - "$work/run/scores.dat" ||
    fail "scores.dat does not hold ACE, CR, LF and the score: $(od -c "$work/run/scores.dat")"
  echo "scores.dat holds ACE, CR, LF, $score"
}

passed() {
  [ -z "$shots" ] || rm -rf "$shots"
  echo "$check_name: $1 passed"
}

# A screenshot of the window with this title, kept under NAME with the window's place and size,
# for holding it against another window's with `differing`.
# Usage: window_shot NAME TITLE
declare -A shot_of=() geometry_of=()
window_shot() {
  local geometry
  geometry="$("$xhelper" geometry "$2")" || fail "no window titled $2 to shoot"
  geometry_of[$1]="$geometry"
  shot_of[$1]="$(shot "$1")"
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
