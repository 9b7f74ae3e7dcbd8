#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; only what is missing, quietly.
# Usage: install-deps.sh [play|test|windows|web|bench|deb|fuzz|soak]
set -euo pipefail

need=(cmake ninja-build g++ make pkg-config libgtk-3-dev fonts-dejavu-core)
# stb_image serves the tools and tests alone (PNG files); the game reads its BMP files itself.
case "${1:-play}" in
  test) need+=(libstb-dev libgtest-dev libbenchmark-dev xvfb xdotool libx11-dev libfreetype-dev
               g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 zip
               dpkg-dev file lintian desktop-file-utils
               emscripten chromium chromium-driver python3 python3-selenium) ;;
  # The browser's program: emscripten builds it, python3's http.server serves it.
  web) need+=(emscripten python3) ;;
  windows) need+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip) ;;
  play-windows) need+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip wine wine64) ;;
  bench) need+=(libstb-dev libbenchmark-dev libgtest-dev xvfb xdotool
                emscripten chromium chromium-driver python3 python3-selenium) ;;
  soak) need+=(libbenchmark-dev libgtest-dev) ;;
  # CPack's DEB generator: dpkg-shlibdeps finds the dependencies, file tells it the programs.
  deb) need+=(dpkg-dev file) ;;
  fuzz) need+=(clang llvm libclang-rt-14-dev) ;;
  play) ;;
  *) echo "install-deps.sh: unknown set '$1'" >&2; exit 2 ;;
esac

missing=()
for p in "${need[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
