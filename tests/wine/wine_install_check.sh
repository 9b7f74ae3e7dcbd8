#!/usr/bin/env bash
# The Windows installer as a player uses it: Wine in Xvfb with a fresh prefix.
#
# For the player alone (/S /CurrentUser, the install a player without administrator rights
# gets): the program in %LOCALAPPDATA%\Programs\Zentrix, the Start-menu shortcut to it that
# starts it in %LOCALAPPDATA%\Zentrix, the uninstall entry under HKCU with its name, icon,
# version, publisher and size (reg query). The game started as the shortcut starts it shows the
# title screen, plays a whole game with the ship still and G held to the name dialog, and writes
# scores.dat in the player's folder, none beside the program. With the desktop at 200 % (LogPixels
# 192) the window is 1280 by 960 and each pixel of the game a 2 by 2 square. The silent uninstall
# removes the program, the shortcut and the entry, and leaves scores.dat as it was.
#
# For every player (/S alone: Wine runs programs with administrator rights): the program in
# Program Files, the shortcut in the common Start menu starting the game in %LOCALAPPDATA%\Zentrix
# of whoever starts it, the entry under HKLM; the game starts from it in that folder (it draws
# the title picture the player put there); the uninstall removes it.
# Usage: wine_install_check.sh SETUP_EXE HOST_PROBE_EXE XHELPER SHOT_CHECK ASSETS_DIR VERSION
set -euo pipefail
setup="$1"
probe="$2"
xhelper="$3"
check="$4"
assets="$5"
version="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# shellcheck source=SCRIPTDIR/../window/window_check_lib.sh
source "$here/../window/window_check_lib.sh" wine_install_check wine-install-shots

[ -f "$setup" ] || fail "no $setup"
[ -x "$probe" ] || fail "no $probe"
[ -f "$assets/title.bmp" ] || fail "no $assets/title.bmp"

# Room for the window at 200 %.
xvfb_screen=1600x1200x24
start_xvfb
step "wineboot"
start_wine

# A Windows path in the prefix as a path here.
unix_path() { winepath -u "$1" 2>/dev/null; }
# The value of a registry key's value as reg query prints it, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v v="$2" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }'
}
key_present() { wine reg query "$1" >/dev/null 2>&1; }
key_gone() { ! key_present "$1"; }

local_appdata="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
roaming_appdata="$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')"
program_data="$(wine cmd /c 'echo %ProgramData%' 2>/dev/null | tr -d '\r')"
[[ "$local_appdata" == C:\\* && "$roaming_appdata" == C:\\* ]] ||
  fail "no %LOCALAPPDATA% or %APPDATA%: '$local_appdata' '$roaming_appdata'"
player_folder="$local_appdata\\Zentrix"
player_unix="$(unix_path "$player_folder")"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix'

# The install in FOLDER with its shortcut LINK (Windows paths) and its entry under ROOT (HKCU or
# HKLM), the shortcut's start folder stored as START: every file in place, the entry complete.
# Usage: expect_installed FOLDER LINK ROOT START
expect_installed() {
  local folder="$1" link="$2" key="$3\\$uninstall_key" start="$4" dir link_unix seen
  dir="$(unix_path "$folder")"
  for file in zentrix.exe README.txt uninstall.exe; do
    [ -f "$dir/$file" ] || fail "no $file in $folder"
  done
  for picture in "$assets"/*.bmp; do
    cmp -s "$picture" "$dir/$(basename "$picture")" ||
      fail "$(basename "$picture") is not in $folder as in assets/"
  done
  [ ! -e "$dir/scores.dat" ] || fail "a scores.dat in the program's folder"

  link_unix="$(unix_path "$link")"
  [ -f "$link_unix" ] || fail "no shortcut $link"
  seen="$(python3 "$here/shell_link.py" "$link_unix")" || fail "the shortcut cannot be read"
  [ "$(sed -n 's/^target //p' <<<"$seen")" = "$folder\\zentrix.exe" ] || fail "the shortcut runs: $seen"
  [ "$(sed -n 's/^working_dir //p' <<<"$seen")" = "$start" ] ||
    fail "the shortcut starts in: $seen"

  [ "$(reg_value "$key" DisplayName)" = "Zentrix!" ] || fail "$key: no DisplayName Zentrix!"
  [ "$(reg_value "$key" DisplayIcon)" = "$folder\\zentrix.exe,0" ] ||
    fail "$key: DisplayIcon is '$(reg_value "$key" DisplayIcon)'"
  [ "$(reg_value "$key" DisplayVersion)" = "$version" ] ||
    fail "$key: DisplayVersion is '$(reg_value "$key" DisplayVersion)', not $version"
  [ "$(reg_value "$key" Publisher)" = "Zentrix team" ] || fail "$key: no Publisher"
  [ "$(reg_value "$key" UninstallString)" = "\"$folder\\uninstall.exe\"" ] ||
    fail "$key: UninstallString is '$(reg_value "$key" UninstallString)'"
  # In KiB, as Windows reads it: the folder's files, each rounded down, within a few KiB.
  local size kib
  size="$(reg_value "$key" EstimatedSize | awk '{ print $NF }')"
  [[ "$size" =~ ^0x[0-9a-f]+$ ]] || fail "$key: EstimatedSize is '$size'"
  kib="$(du -k --apparent-size -s "$dir" | awk '{ print $1 }')"
  [ $((size)) -gt 0 ] && [ $((size - kib)) -le 8 ] && [ $((kib - size)) -le 8 ] ||
    fail "$key: EstimatedSize $((size)) KiB, the folder holds $kib KiB"
  echo "installed in $folder, $((size)) KiB; $link starts $folder\\zentrix.exe in $start"
}

# Waits for the silent installer, which Wine may leave running after `wine` returns: the entry's
# last value is written at its end.
# Usage: install ROOT ARGS...
install() {
  local root="$1"
  shift
  wine "$setup" "$@" >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
  size_written() { [ -n "$(reg_value "$root\\$uninstall_key" EstimatedSize)" ]; }
  wait_for 60 "uninstall entry of the installer's" size_written >/dev/null
}

# The silent uninstall of the install in FOLDER: the uninstaller runs from a copy of its own, so
# its end shows as the entry gone and the folder gone.
# Usage: uninstall FOLDER ROOT
uninstall() {
  local dir
  dir="$(unix_path "$1")"
  wine "$1\\uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$work/uninstall.log")"
  folder_gone() { [ ! -e "$dir" ]; }
  wait_for 60 "removal of $1" folder_gone >/dev/null
  wait_for 30 "removal of the uninstall entry" key_gone "$2\\$uninstall_key" >/dev/null
}

# The game as Windows starts it from the shortcut (the shell reads the target and start folder);
# it must show its window.
start_from() { launch "Zentrix!" 60000 wine start /wait "$1"; }

# The probe has told what it was run for: it is ended (its window's close would lead it on to its
# box and dialog).
end_probe() {
  kill "$game_pid" 2>/dev/null || true
  wait_for 30 "end of the probe" not_running >/dev/null
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  window_gone "Zentrix probe" "the probe's window gone"
}

step "silent install for the player"
install HKCU /S /CurrentUser
program="$local_appdata\\Programs\\Zentrix"
link="$roaming_appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Zentrix.lnk"
expect_installed "$program" "$link" HKCU "$player_folder"
[ -d "$player_unix" ] || fail "no player's folder $player_folder"
key_gone "HKLM\\$uninstall_key" || fail "an install for one player made an entry under HKLM"
[ -z "$(wine cmd /c 'if exist "%USERPROFILE%\Desktop\Zentrix.lnk" echo there' 2>/dev/null)" ] ||
  fail "a desktop shortcut that was not asked for"

step "the host alone: the client size"
launch "Zentrix probe" 60000 wine "$probe"
presenting() { grep -q '^presenting' "$work/run/probe.log" 2>/dev/null; }
wait_for 30 "present from the probe" presenting
read -r _ client_w client_h < <(grep '^client' "$work/run/probe.log") ||
  fail "the probe wrote no client size"
end_probe

step "the game from the Start-menu shortcut: the title screen, with its icon"
start_from "$link"
client_x=""
title_screen
"$xhelper" icon "Zentrix!" >"$work/icon.txt" || fail "the window has no icon"
grep -q '^icon 32 32 ' "$work/icon.txt" || fail "no 32 by 32 icon on the window: $(cat "$work/icon.txt")"

step "a whole game to its end: the ship still, G held"
hold g 0.7
wait_for 30 "start of play" playing_check
play_to_the_name_dialog
scores_folder="$player_unix"
type_ace_into_the_game_dialog
[ ! -e "$(unix_path "$program")/scores.dat" ] || fail "scores.dat was written beside the program"
[ ! -e "$work/run/scores.dat" ] || fail "scores.dat was written in the folder wine started in"
cp "$player_unix/scores.dat" "$work/scores.kept"
sleep 1
open_menu game
click_item 2
expect_exit_zero "Game > Exit"

step "the desktop at 200 %: the probe's frame and the game enlarged twice, pixel for pixel"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
  fail "could not set LogPixels"
launch "Zentrix probe" 60000 wine "$probe"
wait_for 30 "present from the probe" presenting
read -r _ scaled_w scaled_h < <(grep '^client' "$work/run/probe.log") ||
  fail "the probe wrote no client size"
read -r _ _ win_w win_h < <("$xhelper" geometry "Zentrix probe") || fail "no geometry of the probe"
[ "$win_w $win_h" = "1280 960" ] || fail "at 200 % the probe's window is $win_w by $win_h"
scaled_check() { "$check" scaled "$(shot probe-200)" "$scaled_w" "$scaled_h" 2; }
corner="$(wait_for 20 "the probe's frame enlarged twice pixel for pixel" scaled_check)"
read -r _ corner_x corner_y <<<"$corner"
end_probe
start_from "$link"
read -r _ _ win_w win_h < <("$xhelper" geometry "Zentrix!") || fail "no geometry of the window"
[ "$win_w $win_h" = "1280 960" ] || fail "at 200 % the window is $win_w by $win_h"
title_200() {
  "$check" squares "$(shot title-200)" "$corner_x" "$corner_y" "$scaled_w" "$scaled_h" 2 \
    "$shots/title-200-client.bmp" &&
    "$check" title-client "$shots/title-200-client.bmp" "$assets/title.bmp" "$scaled_w" "$scaled_h"
}
wait_for 30 "title screen of 2 by 2 squares" title_200 >/dev/null
echo "at 200 %: window 1280 by 960, client area $scaled_w by $scaled_h in 2 by 2 squares"
"$xhelper" close "Zentrix!" || fail "could not ask the window to close"
expect_exit_zero "the close request at 200 %"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 ||
  fail "could not set LogPixels back"

step "silent uninstall for the player"
uninstall "$program" HKCU
[ ! -e "$(unix_path "$link")" ] || fail "the shortcut is still there"
cmp -s "$work/scores.kept" "$player_unix/scores.dat" || fail "scores.dat did not stay as it was"

step "silent install for every player"
install HKLM /S
program="C:\\Program Files\\Zentrix"
link="$program_data\\Microsoft\\Windows\\Start Menu\\Programs\\Zentrix.lnk"
expect_installed "$program" "$link" HKLM '%LOCALAPPDATA%\Zentrix'
# A title picture of the player's own, the game's mirrored, in the player's folder: the game
# draws it only when the shortcut has started it there.
mkdir "$work/own"
python3 - "$assets/title.bmp" "$work/own/title.bmp" <<'PY' || fail "could not mirror title.bmp"
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
step, stride = bits // 8, (width * bits // 8 + 3) & ~3
for row in range(abs(height)):
    at = offset + row * stride
    pixels = [data[at + i * step:at + (i + 1) * step] for i in range(width)]
    data[at:at + width * step] = b"".join(reversed(pixels))
open(sys.argv[2], "wb").write(data)
PY
cp "$work/own/title.bmp" "$player_unix/title.bmp"
start_from "$link"
client_x=""
game_assets="$assets"
assets="$work/own"
title_screen
assets="$game_assets"
rm "$player_unix/title.bmp"
"$xhelper" close "Zentrix!" || fail "could not ask the window to close"
expect_exit_zero "the close request"
uninstall "$program" HKLM
[ ! -e "$(unix_path "$link")" ] || fail "the common shortcut is still there"
key_gone 'HKLM\Software\Microsoft\Active Setup\Installed Components\Zentrix' ||
  fail "the Active Setup entry is still there"
cmp -s "$work/scores.kept" "$player_unix/scores.dat" || fail "scores.dat did not stay as it was"

passed "all"
