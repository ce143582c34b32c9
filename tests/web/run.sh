#!/usr/bin/env bash
# The browser build's end-to-end test in one engine (Chromium unless
# named): installs what it needs, builds the web page, and runs it against
# the native headless player of BUILD_NATIVE_DIR.
# Usage: tests/web/run.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR [chromium|webkit|firefox]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=${2:-$root/build-web}

"$here/prepare.sh" "${1:?usage: run.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR [ENGINE]]}" "$web"
"$here/suites.sh" "${3:-chromium}" "$1" "$web"
