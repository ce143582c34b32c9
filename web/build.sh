#!/usr/bin/env bash
# Builds the web page with Emscripten: build-web/web/ (or BUILD_DIR/web/)
# holds index.html, with the scripts in it, and equidistant.wasm after it.
# Usage: web/build.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
if [[ ! -f $build/CMakeCache.txt ]]; then
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null
