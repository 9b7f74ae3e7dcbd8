#!/usr/bin/env bash
# The Debian package, packed by CPack from this build tree and never installed on the machine
# itself: it is unpacked into a scratch root with dpkg-deb -x.
#   package: packs it into DEBDIR; its dependencies came from dpkg-shlibdeps, and it holds the
#            launcher on the PATH, the game off it, every picture, the menu entry, the icon at
#            three sizes and the documents; the game is a program of the package's architecture.
#   lintian: lintian reports no error (warnings and notes are shown, and allowed).
#   desktop: desktop-file-validate accepts the menu entry; its icon and command are in the
#            package, each icon as large as its folder says.
#   launcher: the unpacked launcher's --help (usage, keys, the player's folder and table) and
#            --version (the package's version) print and end with status 0 with no display, and
#            start no game: no player's folder is made.
#   appstream: appstreamcli validates the AppStream metainfo, which names the package's version,
#            the menu entry as what launches it, a screenshot and a content rating.
#   play:    the unpacked launcher under Xvfb, HOME pointed at scratch folders: the first player's
#            folder is made in ~/.local/share with every picture linked, a picture of the
#            player's own kept and a dangling link renewed, the game running there from the
#            unpacked tree and drawing its title screen; a second player with XDG_DATA_HOME set
#            gets a folder of their own, G held there starting play and a wave of aliens. With an
#            EMULATOR (qemu-aarch64 for the arm64 package, where no binfmt handler runs it), a
#            script in the game's place starts the unpacked game through it; the launcher is
#            still the package's.
# Usage: deb_check.sh package DEBDIR CPACK CPACK_CONFIG ASSETS_DIR
#        deb_check.sh lintian|desktop|launcher|appstream DEBDIR
#        deb_check.sh play DEBDIR XHELPER SHOT_CHECK ASSETS_DIR [EMULATOR]
set -euo pipefail
mode="$1"
debdir="$2"

shots_folder=""
[ "$mode" = play ] && shots_folder="deb-shots"
# shellcheck source=SCRIPTDIR/../window/window_check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window/window_check_lib.sh" "deb_$mode" $shots_folder

the_deb() {
  local debs=("$debdir"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $debdir: ${debs[*]}"
  deb="${debs[0]}"
}

# Unpacks the package into a scratch root whose name has a space, as a user's folders may.
unpack() {
  the_deb
  root="$work/scratch root"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
}

case "$mode" in
  package)
    cpack="$3"
    config="$4"
    assets="$(realpath "$5")"
    step "CPack packs the build"
    rm -rf "$debdir"
    "$cpack" -G DEB --config "$config" -B "$debdir" >"$work/cpack.log" 2>&1 ||
      fail "cpack failed: $(cat "$work/cpack.log")"
    the_deb
    echo "$deb"

    step "the dependencies are the libraries the game links"
    depends="$(dpkg-deb -f "$deb" Depends)"
    echo "Depends: $depends"
    names="$(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }')"
    for library in libc6 libgtk-3-0 libglib2.0-0 libstdc++6; do
      grep -qxF "$library" <<<"$names" || fail "no dependency on $library"
    done

    step "what the package holds"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||' >"$work/contents"
    holds() { grep -qxF -- "$1" "$work/contents" || fail "the package lacks /$1"; }
    for file in usr/games/zentrix usr/libexec/zentrix/zentrix \
      usr/share/applications/zentrix.desktop usr/share/man/man6/zentrix.6.gz \
      usr/share/doc/zentrix/copyright usr/share/doc/zentrix/changelog.gz \
      usr/share/metainfo/zentrix.metainfo.xml; do
      holds "$file"
    done
    for size in 48 64 128; do holds "usr/share/icons/hicolor/${size}x$size/apps/zentrix.png"; done
    count=0
    for picture in "$assets"/*.bmp; do
      holds "usr/share/zentrix/${picture##*/}"
      count=$((count + 1))
    done
    [ "$(grep -c '^usr/share/zentrix/.' "$work/contents")" -eq "$count" ] ||
      fail "/usr/share/zentrix holds other files than the $count pictures"
    # On the PATH only the launcher, a script; the game's own binary stays beside the pictures' tree.
    grep -E '^usr/(bin|games|sbin)/.' "$work/contents" | grep -vxF usr/games/zentrix &&
      fail "more than the launcher on the PATH"
    unpack
    [ "$(head -c 2 "$root/usr/games/zentrix")" = "#!" ] || fail "the launcher is not a script"
    [ -x "$root/usr/games/zentrix" ] && [ -x "$root/usr/libexec/zentrix/zentrix" ] ||
      fail "the launcher or the game is not executable"

    step "the game is built for the package's architecture"
    architecture="$(dpkg-deb -f "$deb" Architecture)"
    kind="$(file -b "$root/usr/libexec/zentrix/zentrix")"
    echo "$architecture: $kind"
    case "$architecture" in
      amd64) machine="x86-64" ;;
      arm64) machine="ARM aarch64" ;;
      *) fail "a package for $architecture, which these checks do not know" ;;
    esac
    grep -q "^ELF 64-bit LSB pie executable, $machine," <<<"$kind" ||
      fail "the game of the $architecture package is not a $machine program: $kind"
    ;;

  lintian)
    the_deb
    step "lintian"
    status=0
    lintian --tag-display-limit 0 --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
      status=$?
    grep -v '^running with root privileges' "$work/lintian.log" || true
    grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
    # Status 1 is errors (or tags set to fail); anything else non-zero is lintian failing.
    [ "$status" -eq 0 ] || fail "lintian ended with status $status"
    ;;

  desktop)
    unpack
    entry="$root/usr/share/applications/zentrix.desktop"
    step "desktop-file-validate"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
    key() { sed -n "s/^$1=//p" "$entry"; }
    grep -qxF "[Desktop Entry]" "$entry" || fail "no [Desktop Entry] group"
    [ "$(key Type)" = Application ] || fail "the entry is not an application"
    grep -Eq '(^|;)Game;(.*;)?ArcadeGame;' <<<"$(key Categories)" ||
      fail "the entry is not in Game;ArcadeGame: $(key Categories)"

    step "the entry's command and icon are the package's"
    command="$(key Exec)"
    command="${command%% *}"
    [ "$command" = zentrix ] && [ -x "$root/usr/games/$command" ] ||
      fail "the entry runs '$command', not the launcher on the PATH"
    [ "$(key Icon)" = zentrix ] || fail "the entry's icon is '$(key Icon)'"
    for size in 48 64 128; do
      icon="$root/usr/share/icons/hicolor/${size}x$size/apps/zentrix.png"
      # The PNG signature, then the IHDR chunk: width and height as big-endian 32-bit numbers.
      [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$icon is not a PNG"
      read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
      [ "$w $h" = "$size $size" ] || fail "the ${size}x$size icon is $w x $h"
    done
    ;;

  launcher)
    unpack
    launcher="$root/usr/games/zentrix"
    version="$(dpkg-deb -f "$deb" Version)"
    home="$work/home"
    mkdir -p "$home"
    # Each as a player would type it, with no display of any kind.
    for option in --version --help -h; do
      step "zentrix $option"
      status=0
      env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" "$launcher" "$option" \
        >"$work/out" 2>"$work/err" || status=$?
      cat "$work/out"
      [ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
      [ ! -s "$work/err" ] || fail "it wrote to stderr: $(cat "$work/err")"
      [ ! -e "$home/.local" ] || fail "it made the player's folder: the game was started"
      if [ "$option" = --version ]; then
        [ "$(cat "$work/out")" = "zentrix $version" ] || fail "not 'zentrix $version'"
        continue
      fi
      has() { grep -qE -- "$1" "$work/out" || fail "the help lacks $2"; }
      has '^Usage: zentrix ' "its usage"
      has "^Zentrix! $version," "the version"
      for key in '^  W A S D +fly up, left, down, right' '^  G +attack' '^  H +cycle' \
        '^  Ctrl +swap back' '^  1 2 3 4 +choose a weapon' '^  J +trigger the LimitBreak'; do
        has "$key" "the key line $key"
      done
      has "^Your folder: $home/\.local/share/zentrix$" "the player's folder"
      has 'high-score table is scores\.dat in it' "where the table lives"
      has '--version +show the version' "the options"
    done
    step "the game itself is not started by an option the launcher answers"
    # A stand-in for the game that would leave a mark: the options never reach it.
    mv "$root/usr/libexec/zentrix/zentrix" "$work/game"
    printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$root/usr/libexec/zentrix/zentrix"
    chmod +x "$root/usr/libexec/zentrix/zentrix"
    HOME="$home" "$launcher" --version >/dev/null && HOME="$home" "$launcher" --help >/dev/null ||
      fail "an option failed"
    [ ! -e "$work/started" ] || fail "an option started the game"
    HOME="$home" "$launcher" >/dev/null
    [ -e "$work/started" ] || fail "without an option the stand-in game did not start"
    ;;

  appstream)
    unpack
    metainfo="$root/usr/share/metainfo/zentrix.metainfo.xml"
    step "appstreamcli validate"
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metainfo"
    step "the metainfo names this package"
    version="$(dpkg-deb -f "$deb" Version)"
    grep -qF "<release version=\"$version\" date=\"" "$metainfo" ||
      fail "no release of version $version"
    grep -qF '<launchable type="desktop-id">zentrix.desktop</launchable>' "$metainfo" ||
      fail "the menu entry is not what launches it"
    [ -f "$root/usr/share/applications/zentrix.desktop" ] || fail "its menu entry is not packed"
    grep -qF '<content_rating type="oars-1.1">' "$metainfo" || fail "no OARS content rating"
    grep -Eq '<image>https://[^<]+\.png</image>' "$metainfo" || fail "no screenshot"
    ;;

  play)
    xhelper="$(realpath "$3")"
    check="$(realpath "$4")"
    assets="$(realpath "$5")"
    emulator="${6:-}"
    unpack
    launcher="$root/usr/games/zentrix"
    pictures="$root/usr/share/zentrix"
    game="$root/usr/libexec/zentrix/zentrix"
    if [ -n "$emulator" ]; then
      emulator="$(command -v "$emulator")" || fail "no emulator $6"
      mv "$game" "$game.emulated"
      printf '#!/bin/sh\nexec "%s" "$0.emulated" "$@"\n' "$emulator" >"$game"
      chmod +x "$game"
    fi
    # The game's process, as the system shows it: the unpacked game, or the emulator running it.
    running_game() {
      if [ -n "$emulator" ]; then
        [ "$(readlink -f "/proc/$game_pid/exe")" = "$(readlink -f "$emulator")" ] &&
          [ "$(readlink -f "$(tr '\0' '\n' <"/proc/$game_pid/cmdline" | sed -n 2p)")" = \
            "$(readlink -f "$game.emulated")" ]
      else
        [ "$(readlink -f "/proc/$game_pid/exe")" = "$(readlink -f "$game")" ]
      fi
    }

    start_xvfb
    export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
    export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    client_w=634
    client_h=436

    # The first player already has a picture of their own and a link left by a game since moved.
    home="$work/home of player one"
    folder="$home/.local/share/zentrix"
    mkdir -p "$folder"
    cp "$assets/bullet.bmp" "$folder/alien.bmp"
    ln -s "/nonexistent/zentrix/laser.bmp" "$folder/laser.bmp"

    step "the first player starts the installed game"
    unset XDG_DATA_HOME
    HOME="$home" launch "Zentrix!" 20000 "$launcher"
    client_x=""
    title_screen
    [ "$(readlink -f "/proc/$game_pid/cwd")" = "$(readlink -f "$folder")" ] ||
      fail "the game runs in $(readlink -f "/proc/$game_pid/cwd"), not in the player's folder"
    running_game || fail "the game running is $(readlink -f "/proc/$game_pid/exe"), not the unpacked one"
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the close request"

    step "the first player's folder"
    cmp -s "$assets/bullet.bmp" "$folder/alien.bmp" && [ ! -L "$folder/alien.bmp" ] ||
      fail "the player's own alien.bmp was not kept"
    for picture in "$pictures"/*.bmp; do
      name="${picture##*/}"
      [ "$name" = alien.bmp ] && continue
      [ -L "$folder/$name" ] && [ "$(readlink -f "$folder/$name")" = "$(readlink -f "$picture")" ] ||
        fail "$name in the player's folder is not a link to the installed picture"
    done

    step "a second player with XDG_DATA_HOME set"
    home2="$work/home2"
    data2="$work/data of player two"
    mkdir -p "$home2"
    HOME="$home2" XDG_DATA_HOME="$data2" launch "Zentrix!" 20000 "$launcher"
    [ "$(readlink -f "/proc/$game_pid/cwd")" = "$(readlink -f "$data2/zentrix")" ] ||
      fail "the second player's game runs in $(readlink -f "/proc/$game_pid/cwd")"
    # The installed pictures, as the first player's alien is not.
    client_x=""
    title_screen
    step "G held: play starts, and a wave of aliens comes"
    hold g 0.7
    wait_for 30 "start of play" playing_check
    fight
    "$xhelper" close "Zentrix!" || fail "could not ask the window to close"
    expect_exit_zero "the second player's close request"
    [ ! -e "$home2/.local" ] || fail "the second player's game made ~/.local despite XDG_DATA_HOME"
    for picture in "$pictures"/*.bmp; do
      [ "$(readlink -f "$data2/zentrix/${picture##*/}")" = "$(readlink -f "$picture")" ] ||
        fail "${picture##*/} is not linked into the second player's folder"
    done
    cmp -s "$assets/bullet.bmp" "$folder/alien.bmp" || fail "the second player changed the first's"
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac

passed "$mode"
