#!/usr/bin/env bash
# Figures of the browser build in headless Chromium: the page's files (raw
# and gzipped), navigation to first frame, click to painted frame, and the
# CPU of the browser over 10 s of an idle lesson. Not a test: it asserts
# nothing. Needs what tests/web/run.sh installs.
# Usage: bench/web_page.sh [BUILD_WEB_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
"$root/web/build.sh" "$build"
"$root/tests/web/npm-deps.sh"
node "$root/bench/web_page.js" "$build/web"
