#!/usr/bin/env bash
# The Windows build in a real window: Wine in Xvfb with a fresh prefix, keys through xdotool,
# screenshots read back by wine_shot_check. The game is left once through Game > Exit and once
# through a close request; both must end the process with status 0.
# Usage: wine_window_check.sh ZENTRIX_EXE XHELPER WINE_SHOT_CHECK ASSETS_DIR
set -euo pipefail
exe="$1"
xhelper="$2"
check="$3"
assets="$4"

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

start_game() {
  (cd "$work/run" && exec wine "$exe") &
  game_pid=$!
  "$xhelper" wait "Zentrix!" 30000 >/dev/null || fail "no window titled Zentrix!"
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
start_game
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
sleep 0.3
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
start_game
sleep 0.5
"$xhelper" close "Zentrix!" || fail "could not ask the window to close"
expect_exit_zero "the close request"

rm -rf "$shots"
echo "wine_window_check: all passed"
