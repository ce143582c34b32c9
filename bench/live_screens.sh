#!/usr/bin/env bash
# Screenshots of the teacher's view of a live class with PUPILS (40) simulated
# pupils, names shown and hidden, on 127.0.0.1 only, into OUT_DIR (PNG).
# Not a test. Needs what tests/web/run.sh installs.
# Usage: bench/live_screens.sh [--pupils N] OUT_DIR [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pupils=40 out= build=$root/build
while (($#)); do
  case $1 in
    --pupils) pupils=$2; shift 2 ;;
    -*) echo "usage: $0 [--pupils N] OUT_DIR [BUILD_DIR]" >&2; exit 2 ;;
    *) if [[ -z $out ]]; then out=$1; else build=$(cd "$1" && pwd); fi; shift ;;
  esac
done
[[ -n $out ]] || { echo "usage: $0 [--pupils N] OUT_DIR [BUILD_DIR]" >&2; exit 2; }
"$root/web/build.sh" "$build/web-build" "$build/tools/icons"
"$root/tests/web/npm-deps.sh"
node "$root/bench/live_screens.js" "$build/app/equidistant" "$build/web-build/web" "$out" "$pupils"
