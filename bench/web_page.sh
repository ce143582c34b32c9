#!/usr/bin/env bash
# Figures of the browser build in headless Chromium, beside a bare canvas
# page: the page's size, navigation to the first and to the complete frame,
# idle CPU and wake-ups of all browser processes, click to painted frame.
# Not a test: it asserts nothing. Needs what tests/web/run.sh installs.
# Usage: bench/web_page.sh [BUILD_WEB_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
"$root/web/build.sh" "$build"
"$root/tests/web/npm-deps.sh"
node "$root/bench/web_page.js" "$build/web" "${2:-3}"
