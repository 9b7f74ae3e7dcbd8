#!/usr/bin/env bash
# The Linux program in a real window: Xvfb with no window manager, keys and clicks through
# xdotool, screenshots read back by shot_check.
#   play: the title screen, G held until play starts, the status line, W, A, S and D flying the
#         ship, aliens coming with their health bars and held fire raising the score, the
#         pointer kept out of the play area, then a close request; the program must end with
#         status 0.
#   menu: Game > Exit ends the program with status 0.
#   help: Help > Controls opens its box and a close request shuts it; a close request to the
#         window then ends the program with status 0.
#   host: gtk_host_probe in place of the game: the presented pixels, key codes and key state,
#         mouse moves, cursor placement, no mouse moves outside the client area, held keys
#         forgotten when a menu opens, the name
#         dialog's rules and a message box that leaves the window's menu usable.
# Usage: gtk_window_check.sh play|menu|help|host ZENTRIX|PROBE XHELPER SHOT_CHECK ASSETS_DIR
set -euo pipefail
scenario="$1"
zentrix="$(realpath "$2")"
xhelper="$(realpath "$3")"
check="$(realpath "$4")"
assets="$(realpath "$5")"

# shellcheck source=SCRIPTDIR/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_check_lib.sh" gtk_window_check "gtk-shots-$scenario"

[ -x "$zentrix" ] || fail "no $zentrix"
[ "$scenario" = host ] || [ -f "$assets/title.bmp" ] || fail "no $assets/title.bmp"

start_xvfb
# GTK quietly, without a session bus, a settings daemon or an accessibility bus; and the
# sanitizers of the test build without leak reports, which GTK's caches would flood.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

[ "$scenario" = host ] || cp "$assets"/*.bmp "$work/run/"

# The client area is the window's bottom 634 by 436 pixels, under the menu bar.
client_w=634
client_h=436
start_game() {
  launch "Zentrix!" 20000 "$zentrix"
  local geometry
  geometry="$("$xhelper" geometry "Zentrix!")" || fail "no geometry of the window"
  read -r win_x win_y win_w win_h <<<"$geometry"
  [ "$win_w" -eq "$client_w" ] || fail "the window is $win_w pixels wide, not $client_w"
  [ "$win_h" -gt "$client_h" ] || fail "the window is $win_h pixels high: no room for a menu bar"
  client_x="$win_x"
  client_y=$((win_y + win_h - client_h))
}

# Waits up to 3 s for the program to log this exact line.
expect_log() {
  for _ in $(seq 60); do
    grep -qxF -- "$1" "$work/game.log" && return 0
    sleep 0.05
  done
  fail "the log lacks '$1'"
}
log_count() { grep -cxF -- "$1" "$work/game.log" || true; }

case "$scenario" in
  play)
    step "the title screen"
    start_game
    title_screen

    play_and_fly
    fight

    step "the pointer is kept out of the play area"
    xdotool mousemove $((client_x + 300)) $((client_y + 200))
    sleep 0.5
    eval "$(xdotool getmouselocation --shell)"
    # Thrown up to Windows' screen row 22, 19 rows above the client area, in the same column
    # as Windows' screen x: 3 pixels left of the client x.
    [ "$Y" -lt "$client_y" ] && [ "$Y" -ge "$win_y" ] ||
      fail "the pointer stayed at row $Y, not above the client area at $client_y"
    [ "$X" -eq $((client_x + 297)) ] || fail "the pointer went to column $X, not $((client_x + 297))"

    step "a close request"
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the close request"
    ;;
  menu)
    step "the title screen"
    start_game
    title_screen

    step "Game > Exit"
    open_menu game
    click_item 2
    expect_exit_zero "Game > Exit"
    ;;
  help)
    step "the title screen"
    start_game
    title_screen

    step "Help > Controls"
    open_menu help
    click_item 0
    "$xhelper" wait "Controls" 5000 >/dev/null || fail "no box titled Controls"
    "$xhelper" close "Controls" || fail "could not ask the box to close"
    sleep 0.5
    if "$xhelper" wait "Controls" 0 >/dev/null 2>&1; then fail "the Controls box stayed open"; fi

    step "a close request after the box"
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the close request"
    ;;
  host)
    step "the frame as presented"
    start_game
    expect_log "client 634 436"
    sleep 0.5
    found="$("$check" frame "$(shot frame)" "$client_w" "$client_h" "$client_x" "$client_y")" ||
      fail "the presented frame is not on the screen as it was presented"

    step "key codes and key state"
    # Down now and pressed since the last query, then only down; released, nothing.
    for key in a:65 5:53 Control_L:17; do
      press "${key%%:*}"
      expect_log "down ${key##*:} 8001 8000"
      expect_log "up ${key##*:} 0000"
    done
    press shift+b  # upper and lower case share a code
    expect_log "down 16 8001 8000"
    expect_log "down 66 8001 8000"
    expect_log "up 66 0000"

    step "mouse moves and cursor placement"
    xdotool mousemove $((client_x + 100)) $((client_y + 50))
    expect_log "move 100 50"
    press p
    expect_log "move 10 20"
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" -eq $((client_x + 10)) ] && [ "$Y" -eq $((client_y + 20)) ] ||
      fail "the cursor went to ($X, $Y), not client (10, 20)"

    step "pointer moves outside the client area are not delivered"
    # With the pointer held for the client area, as while a button pressed there is held, GTK
    # reports where the pointer goes outside it: above (negative, over the menu bar), right
    # of it and below it. Windows delivers none of them, and nor may the host.
    press g
    expect_log "pointer grabbed"
    before="$(log_count "move 120 60")"
    for place in "100 -10" "700 50" "100 500"; do
      xdotool mousemove $((client_x + ${place% *})) $((client_y + ${place#* }))
      sleep 0.2
    done
    xdotool mousemove $((client_x + 120)) $((client_y + 60))
    expect_log "move 120 60"
    press r
    expect_log "pointer let go"
    outside="$(awk '$1 == "move" && ($2 >= 634 || $3 >= 436)' "$work/game.log")"
    [ -z "$outside" ] || fail "pointer moves outside the client area were delivered: $outside"
    [ "$before" -eq 0 ] || fail "the log had 'move 120 60' before the pointer went there"

    step "a key held while a menu opens is released"
    xdotool keydown d
    expect_log "down 68 8001 8000"
    open_menu help
    # The open menu holds the program still; the release is its first news after.
    xdotool key Escape
    expect_log "up 68 0000"
    xdotool keyup d
    sleep 0.3
    [ "$(log_count "up 68 0000")" -eq 1 ] || fail "D was released more than once"

    step "the name dialog"
    press n
    "$xhelper" wait "High Score!" 5000 >/dev/null || fail "no dialog titled High Score!"
    xdotool key Return
    expect_log "commit ''"
    xdotool type "  "
    xdotool key Return
    expect_log "commit '  '"
    # Upper case as typed and at most 45 characters; Escape and a close request do nothing.
    xdotool key ctrl+a BackSpace
    xdotool type "ab c$(printf 'x%.0s' $(seq 50))"
    xdotool key Escape
    "$xhelper" close "High Score!"
    sleep 0.5
    "$xhelper" wait "High Score!" 0 >/dev/null || fail "the dialog closed without a name"
    xdotool key Return
    expect_log "commit 'AB C$(printf 'X%.0s' $(seq 41))'"
    expect_log "dialog accepted"
    sleep 0.3
    if "$xhelper" wait "High Score!" 0 >/dev/null 2>&1; then fail "the dialog stayed open"; fi
    # The keyboard is the window's again.
    press a
    [ "$(log_count "down 65 8001 8000")" -eq 2 ] || fail "the window lost the keyboard"

    step "a message box leaves the window's menu usable"
    press m
    "$xhelper" wait "Probe" 5000 >/dev/null || fail "no box titled Probe"
    open_menu game
    click_item 0
    expect_log "command 40003 during box"
    "$xhelper" close "Probe" || fail "could not ask the box to close"
    expect_log "box closed"

    step "a close request"
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_log "close"
    expect_exit_zero "the close request"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac

passed "$scenario"
