#!/usr/bin/env bash
# The Linux program in a real window: Xvfb with no window manager, keys and clicks through
# xdotool, screenshots read back by shot_check.
#   play: the title screen, the game's own icon on the window, G held until play starts, the status line, W, A, S and D flying the
#         ship, aliens coming with their health bars and held fire raising the score, the
#         pointer kept out of the play area, then a close request; the program must end with
#         status 0.
#   menu: Game > Exit ends the program with status 0.
#   help: Help > Controls opens its box and a close request shuts it; a close request to the
#         window then ends the program with status 0.
#   host: gtk_host_probe in place of the game: the presented pixels, key codes and key state,
#         mouse moves, cursor placement, no mouse moves outside the client area, held keys
#         forgotten when a menu opens, the name dialog's rules (no close button, upper case as
#         typed, bytes of the Windows code page, no more text than the box shows, keys held as it
#         opens typing nothing until released) and a message box that leaves the window's menu
#         usable.
#   hidpi: gtk_host_probe with GDK_SCALE=2: the frame twice its size, pixel for pixel.
#   scores: a prepared scores.dat in Game > High Scores; a whole game played to its end with the
#         ship still and G held (the desktop repeating it, as every desktop does), the name
#         dialog with an empty box, "ace" typed, Enter; scores.dat then holds "ACE", CR, LF and
#         the score, and Game > High Scores shows it. The boxes and the dialog are held pixel for
#         pixel against the same drawn by gtk_host_probe from the texts this script expects.
# Usage: gtk_window_check.sh play|menu|help|host|hidpi|scores ZENTRIX|PROBE XHELPER SHOT_CHECK ASSETS_DIR
#        [PROBE, for scores]
set -euo pipefail
scenario="$1"
zentrix="$(realpath "$2")"
xhelper="$(realpath "$3")"
check="$(realpath "$4")"
assets="$(realpath "$5")"
probe="${6:+$(realpath "$6")}"

# shellcheck source=SCRIPTDIR/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_check_lib.sh" gtk_window_check "gtk-shots-$scenario"

[ -x "$zentrix" ] || fail "no $zentrix"
[ "$scenario" = host ] || [ "$scenario" = hidpi ] || [ -f "$assets/title.bmp" ] ||
  fail "no $assets/title.bmp"
icons="$(dirname "$assets")/packaging/icons"

# Room for a window of twice the size.
[ "$scenario" = hidpi ] && xvfb_screen=1600x1200x24
start_xvfb
# GTK quietly, without a session bus, a settings daemon or an accessibility bus; and the
# sanitizers of the test build without leak reports, which GTK's caches would flood.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

if [ "$scenario" != host ] && [ "$scenario" != hidpi ]; then
  cp "$assets"/*.bmp "$icons"/*.png "$work/run/"
fi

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

# Waits for the program to log this exact line.
logged() { grep -qxF -- "$1" "$work/game.log"; }
expect_log() { wait_for 20 "line '$1' in the log" logged "$1" >/dev/null; }
log_count() { grep -cxF -- "$1" "$work/game.log" || true; }

case "$scenario" in
  play)
    step "the title screen"
    start_game
    title_screen

    step "the window carries the game's icon"
    icon="$("$xhelper" icon "Zentrix!")" || fail "the window has no icon"
    echo "$icon"
    for size in 48 64 128; do
      grep -qE "^icon $size $size [1-9][0-9]+$" <<<"$icon" || fail "no $size-pixel icon of its own"
    done

    play_and_fly
    fight

    step "the pointer is kept out of the play area"
    xdotool mousemove $((client_x + 300)) $((client_y + 200))
    pointer_out() {
      eval "$(xdotool getmouselocation --shell)"
      echo "the pointer at ($X, $Y)"
      [ "$Y" -lt "$client_y" ]
    }
    wait_for 20 "pointer thrown out of the play area" pointer_out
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
    "$xhelper" wait "Controls" 20000 >/dev/null || fail "no box titled Controls"
    "$xhelper" close "Controls" || fail "could not ask the box to close"
    window_gone "Controls" "closing of the Controls box"

    step "a close request after the box"
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the close request"
    ;;
  host)
    step "the frame as presented"
    start_game
    expect_log "client 634 436"
    sleep 0.5
    frame_check() { "$check" frame "$(shot frame)" "$client_w" "$client_h" "$client_x" "$client_y"; }
    found="$(wait_for 20 "frame on the screen as it was presented" frame_check)"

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
    "$xhelper" wait "High Score!" 20000 >/dev/null || fail "no dialog titled High Score!"
    # The game window may be closed, the dialog only left with a name.
    [ "$("$xhelper" closable "Zentrix!")" = "closable yes" ] || fail "the window cannot be closed"
    [ "$("$xhelper" closable "High Score!")" = "closable no" ] ||
      fail "the name dialog lets a window manager offer to close it"
    xdotool key Return
    expect_log "commit ''"
    xdotool type "  "
    xdotool key Return
    expect_log "commit '  '"
    # Upper case as typed and no more than the box shows, which is fewer than 45 of these;
    # Escape and a close request do nothing.
    xdotool key ctrl+a BackSpace
    xdotool type "ab c$(printf 'x%.0s' $(seq 50))"
    xdotool key Escape
    "$xhelper" close "High Score!"
    sleep 0.5
    "$xhelper" wait "High Score!" 0 >/dev/null || fail "the dialog closed without a name"
    xdotool key Return
    expect_log "dialog accepted"
    typed="$(grep -E "^commit 'AB CX+'$" "$work/game.log" | tail -n 1)"
    xs=$((${#typed} - 13))
    [ "$xs" -ge 5 ] && [ "$xs" -lt 41 ] || fail "the box took 'AB C' and $xs X: '$typed'"
    echo "the box took 'AB C' and $xs X"

    step "the name dialog gives bytes of the Windows code page"
    press n
    "$xhelper" wait "High Score!" 20000 >/dev/null || fail "no dialog titled High Score!"
    # Upper case where the code page has it; the Greek capital omega it lacks stays out.
    LC_ALL=C.UTF-8 xdotool type "éÿ€Ωa"
    xdotool key Return
    LC_ALL=C expect_log "commit '$(printf '\xc9\x9f\x80A')'"
    [ "$(log_count "dialog accepted")" -eq 2 ] || fail "the second dialog was not accepted"
    window_gone "High Score!" "closing of the name dialog"
    # The keyboard is the window's again.
    press a
    [ "$(log_count "down 65 8001 8000")" -eq 2 ] || fail "the window lost the keyboard"

    step "keys held as the name dialog opens type nothing until released"
    hold_n_as_the_dialog_opens 20000
    expect_log "commit 'AN'"
    [ "$(log_count "dialog accepted")" -eq 3 ] || fail "the third dialog was not accepted"

    step "a message box leaves the window's menu usable"
    press m
    "$xhelper" wait "Probe" 20000 >/dev/null || fail "no box titled Probe"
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
  scores)
    [ -x "$probe" ] || fail "no host probe $probe"
    # A cursor that blinks would make two shots of one dialog differ.
    mkdir -p "$work/config/gtk-3.0"
    printf '[Settings]\ngtk-cursor-blink = false\n' >"$work/config/gtk-3.0/settings.ini"
    export XDG_CONFIG_HOME="$work/config"

    step "a prepared table in Game > High Scores"
    # Windows-1252 bytes, and a line end after the last score as a text editor leaves it.
    printf 'BOB\r\n120\r\n\xc9MILE\r\n57\r\n' >"$work/run/scores.dat"
    start_game
    title_screen
    open_menu game
    click_item 1
    "$xhelper" wait "High Scores" 20000 >/dev/null || fail "no box titled High Scores"
    sleep 0.3
    window_shot box-prepared "High Scores"
    "$xhelper" close "High Scores" || fail "could not ask the box to close"
    window_gone "High Scores" "closing of the High Scores box"

    step "a whole game to its end: the ship still, G held"
    rm "$work/run/scores.dat"
    play_to_the_name_dialog
    type_ace_into_the_game_dialog shots

    step "Game > High Scores shows the new table"
    sleep 1
    open_menu game
    click_item 1
    "$xhelper" wait "High Scores" 20000 >/dev/null || fail "no box titled High Scores"
    sleep 0.3
    window_shot box-game "High Scores"
    "$xhelper" close "High Scores" || fail "could not ask the box to close"
    sleep 0.5
    open_menu game
    click_item 2
    expect_exit_zero "Game > Exit"
    if grep -q "Invalid UTF-8" "$work/game.log"; then fail "GTK was given text that is not UTF-8"; fi

    step "the same boxes and dialog from the host alone"
    launch "Zentrix!" 20000 "$probe"
    expect_log "client 634 436"
    n=0
    for expected in "$(high_scores_text $'\r' BOB 120 $'\xc9MILE' 57)" \
      "$(high_scores_text "" ACE "$score")"; do
      n=$((n + 1))
      printf '%s' "$expected" >"$work/run/box.txt"
      press t
      "$xhelper" wait "High Scores" 20000 >/dev/null || fail "the probe showed no box"
      sleep 0.3
      window_shot "box-expected-$n" "High Scores"
      "$xhelper" close "High Scores" || fail "could not ask the box to close"
      expect_log "box closed"
      [ "$(log_count "box closed")" -eq "$n" ] || fail "the probe's box $n did not close"
    done
    same_window box-prepared box-expected-1 "the prepared table's box is not the expected text"
    same_window box-game box-expected-2 "the new table's box is not the expected text"
    press n
    type_ace_into_the_probe_dialog
    expect_log "commit 'ACE'"
    dialogs_as_the_probes
    "$xhelper" close "Zentrix!" || fail "could not ask the probe to close"
    expect_exit_zero "the close request"
    ;;
  hidpi)
    step "the frame on a HiDPI screen"
    export GDK_SCALE=2
    launch "Zentrix!" 20000 "$zentrix"
    expect_log "client 634 436"
    scaled_check() { "$check" scaled "$(shot hidpi)" "$client_w" "$client_h" 2; }
    wait_for 20 "frame enlarged twice pixel for pixel" scaled_check
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the close request"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac

passed "$scenario"
