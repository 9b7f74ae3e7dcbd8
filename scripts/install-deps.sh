#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; only what is missing, quietly.
# As root it runs apt-get itself, as another user through sudo; without root and without sudo it
# names the missing packages and the apt-get command to run as root, and ends with status 1.
# Usage: install-deps.sh [play|test|windows|play-windows|web|bench|deb|deb-arm64|fuzz|soak]
set -euo pipefail

need=(cmake ninja-build g++ make pkg-config libgtk-3-dev fonts-dejavu-core)
# The arm64 build (a Raspberry Pi's): Debian's cross compiler and the arm64 GTK 3 beside this
# machine's own (multiarch); the tests add the arm64 GoogleTest and qemu-user to run what it builds.
arm64=(g++-aarch64-linux-gnu libgtk-3-dev:arm64)
# stb_image serves the tools and tests alone (PNG files); the game reads its BMP files itself.
case "${1:-play}" in
  test) need+=(libstb-dev libgtest-dev libbenchmark-dev xvfb xdotool libx11-dev libfreetype-dev
               libxtst-dev libxext-dev
               g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 zip nsis
               dpkg-dev file lintian desktop-file-utils strace appstream
               emscripten chromium chromium-driver python3 python3-selenium
               webkit2gtk-driver firefox-esr python3-websocket
               "${arm64[@]}" libgtest-dev:arm64 qemu-user) ;;
  # The browser's program: emscripten builds it, python3's http.server serves it.
  web) need+=(emscripten python3) ;;
  # The zip, and the installer that NSIS makes.
  windows) need+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip nsis) ;;
  play-windows) need+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip wine wine64) ;;
  bench) need+=(libstb-dev libbenchmark-dev libgtest-dev xvfb xdotool libx11-dev libxtst-dev
                libxext-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
                emscripten chromium chromium-driver python3 python3-selenium
                webkit2gtk-driver firefox-esr python3-websocket) ;;
  soak) need+=(libbenchmark-dev libgtest-dev) ;;
  # CPack's DEB generator: dpkg-shlibdeps finds the dependencies, file tells it the programs.
  deb) need+=(dpkg-dev file) ;;
  deb-arm64) need+=(dpkg-dev file "${arm64[@]}") ;;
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

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  # Without root and without sudo nothing can be installed from here: say what to run instead.
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. As an administrator (root), run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run make again." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive

# Packages of another architecture come once dpkg takes it (the package lists then get its part).
for p in "${missing[@]}"; do
  case "$p" in
    *:arm64)
      dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
      break
      ;;
  esac
done

# Another package run (an automatic update, a second terminal) may hold the package manager's
# locks: wait for them, up to LOCK_WAIT seconds, rather than fail at once. apt-get waits for
# dpkg's lock itself when asked; the package lists' lock, which `apt-get update` takes, it does
# not wait for, so the update is tried again while another holds that one.
lock_wait="${LOCK_WAIT:-900}"
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"; }
update_lists() {
  local deadline=$((SECONDS + lock_wait)) said=0 log
  log="$(mktemp)"
  until apt_get update -qq >/dev/null 2>"$log"; do
    if ! grep -q 'Could not get lock' "$log" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    if [ "$said" -eq 0 ]; then
      echo "Waiting for another package run to let go of the package lists..."
      said=1
    fi
    sleep 2
  done
  rm -f "$log"
}
update_lists
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
