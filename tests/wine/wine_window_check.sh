#!/usr/bin/env bash
# The Windows build in a real window: Wine in Xvfb with a fresh prefix, keys through xdotool,
# screenshots read back by wine_shot_check. The game is left once through Game > Exit and once
# through a close request; both must end the process with status 0. Then the host probe shows
# a frame of known colours, a message box and the name dialog.
# Usage: wine_window_check.sh ZENTRIX_EXE HOST_PROBE_EXE XHELPER WINE_SHOT_CHECK ASSETS_DIR
set -euo pipefail
exe="$1"
probe="$2"
xhelper="$3"
check="$4"
assets="$5"

# Screenshots stay beside the test (the ctest working folder) for a look when something fails.
shots="$PWD/wine-shots"
rm -rf "$shots"
mkdir -p "$shots"

work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-wine.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "wine_window_check: $*" >&2
  exit 1
}
step() { echo "== $*"; }

[ -x "$exe" ] || fail "no $exe"
[ -x "$probe" ] || fail "no $probe"
[ -f "$assets/title.bmp" ] || fail "no $assets/title.bmp"

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# A prefix of its own, quiet, no desktop menu entries, no .NET or browser installers; and
# Managed=N, since without a window manager every window close otherwise waits 2 s.
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
step "wineboot"
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  fail "could not set Managed=N"

mkdir "$work/run"
cp "$assets"/*.bmp "$work/run/"

# Starts a program from the run folder and waits for its window.
start_game() {
  local program="${2:-$exe}"
  (cd "$work/run" && exec wine "$program") &
  game_pid=$!
  "$xhelper" wait "$1" 30000 >/dev/null || fail "no window titled $1"
}

# Waits for the game to end and checks its exit status.
expect_exit_zero() {
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game is still running after $1"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status after $1"
}

shot() {
  "$xhelper" shot "$shots/$1.bmp" || fail "no screenshot $1"
  echo "$shots/$1.bmp"
}

# Field N of the line of wine_shot_check's output that starts with KEY.
field() { awk -v k="$2" -v n="$3" '$1 == k { print $n }' <<<"$1"; }

step "first run: the title screen"
start_game "Zentrix!"
sleep 1
found="$("$check" title "$(shot title)" "$assets/title.bmp")" || fail "title screen not as expected"
client_x="$(field "$found" client 2)"
client_y="$(field "$found" client 3)"
game_x="$(field "$found" game 2)"
game_y="$(field "$found" game 3)"
game_left="$(field "$found" game 4)"
bar_bottom="$(field "$found" game 5)"
echo "client area at ($client_x, $client_y), Game menu at ($game_x, $game_y)"

step "G held: play starts"
xdotool keydown g
sleep 0.7
xdotool keyup g
sleep 0.5
"$check" playing "$(shot playing)" "$assets/title.bmp" "$client_x" "$client_y" ||
  fail "play did not start"

step "Game > Exit"
xdotool mousemove "$game_x" "$game_y" click 1
sleep 0.5
item="$("$check" exit-item "$(shot menu)" "$game_left" "$bar_bottom")" ||
  fail "the Game menu did not open"
xdotool mousemove "$(field "$item" exit 2)" "$(field "$item" exit 3)" click 1
expect_exit_zero "Game > Exit"

step "second run: a close request"
start_game "Zentrix!"
sleep 0.5
"$xhelper" close "Zentrix!" || fail "could not ask the window to close"
expect_exit_zero "the close request"

step "the host alone: present, message box, name dialog"
start_game "Zentrix probe" "$probe"
log="$work/run/probe.log"
for _ in $(seq 100); do
  grep -q '^presenting' "$log" 2>/dev/null && break
  sleep 0.1
done
read -r _ client_w client_h < <(grep '^client' "$log") || fail "the probe wrote no client size"
sleep 0.3
"$check" present "$(shot probe)" "$client_w" "$client_h" >/dev/null ||
  fail "the presented frame is not the probe's"
xdotool key n
"$xhelper" wait "Probe box" 10000 >/dev/null || fail "no message box"
xdotool key Return
"$xhelper" wait "High Score!" 10000 >/dev/null || fail "no name dialog"
# An empty name and Escape leave the dialog open; the focus starts in the edit box, which turns
# the letters to upper case.
xdotool key Return
sleep 0.2
xdotool key Escape
sleep 0.2
xdotool type --delay 30 'ab c'
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^ok$' "$log" || { cat "$log" >&2; fail "the host probe saw something wrong"; }
expect_exit_zero "the name dialog"

rm -rf "$shots"
echo "wine_window_check: all passed"
