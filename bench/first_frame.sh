#!/usr/bin/env bash
# The lesson's first frame beside a bare canvas page's, in Chromium, WebKit
# (in an Xvfb of its own) and Firefox ESR, through the page tests' drivers.
# Not a test: it asserts nothing. Needs what tests/web/prepare.sh installs;
# builds the page into BUILD_WEB_DIR first.
# Usage: bench/first_frame.sh [BUILD_WEB_DIR [ROUNDS [ENGINE...]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
rounds=${2:-9}
engines=("${@:3}")
((${#engines[@]})) || engines=(chromium webkit firefox)
"$root/web/build.sh" "$build"
"$root/tests/web/npm-deps.sh"
dir=$(mktemp -d)  # the Xvfb's files
source "$root/tests/x11/session.sh"
for engine in "${engines[@]}"; do
  [[ $engine != webkit || -n $xvfb ]] || start_xvfb 1920x1200x24
  node "$root/bench/first_frame.js" "$engine" "$build/web" "$rounds"
done
rm -rf "$dir"
