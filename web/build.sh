#!/usr/bin/env bash
# Builds the web page with Emscripten into BUILD_DIR/web/ (build-web/web/ by
# default): index.html with its scripts in it, equidistant.wasm, the manifest
# and its icons, the service worker, and equidistant.html, the page in one
# file. The icons are drawn by the native build's tools/make_icon: from
# ICON_DIR (a native build's tools/icons) if given, else from a native build
# of the icons alone in BUILD_DIR/native.
# Usage: web/build.sh [BUILD_DIR [ICON_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
icons=${2:-}
jobs=$(nproc)
if [[ -z $icons ]]; then
  cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build/native" --target window_icon_pixels -j"$jobs" >/dev/null
  icons=$build/native/tools/icons
fi
icons=$(cd "$icons" && pwd)
if ! grep -qxF "EQUIDISTANT_ICON_DIR:PATH=$icons" "$build/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DEQUIDISTANT_ICON_DIR="$icons" >/dev/null
fi
cmake --build "$build" -j"$jobs" >/dev/null
