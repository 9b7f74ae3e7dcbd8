#!/usr/bin/env bash
# Builds the browser's program with emscripten and puts the page together.
# Usage: build-web.sh BUILD_DIR SITE_DIR [CMAKE_OPTIONS...]
# Debian's emscripten runs its JavaScript tools with the first node on PATH; a node that is not
# Debian's own finds Debian's JavaScript modules (acorn and the like) only through NODE_PATH.
set -euo pipefail
build="$1"
site="$2"
shift 2
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcc --version >/dev/null 2>&1 || { echo "build-web.sh: emcc does not run (is emscripten installed?)" >&2; exit 1; }
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZENTRIX_TESTS=OFF -DZENTRIX_WEB_SITE="$(realpath -m "$site")" "$@" >/dev/null
fi
# Quiet unless something fails.
if ! ninja -C "$build" -j "${JOBS:-2}" zentrix web_page web_frame_bench >"$build/ninja.log" 2>&1; then
  cat "$build/ninja.log" >&2
  exit 1
fi
