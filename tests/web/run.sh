#!/usr/bin/env bash
# The browser build's end-to-end test: installs what it needs (Chromium,
# Emscripten, node and npm from Debian; playwright-core, @axe-core/playwright
# and pngjs from npm, into tests/web/node_modules), builds the web page, and
# runs it in Chromium against the native headless player of BUILD_NATIVE_DIR.
# Usage: tests/web/run.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(cd "${1:?usage: run.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR]}" && pwd)/app/equidistant
web=${2:-$root/build-web}

"$root/scripts/install-deps.sh" test
"$here/npm-deps.sh"

"$root/web/build.sh" "$web" "$1/tools/icons"
# Every *_test.js here, each in a browser of its own; then the page's waits
# on the module that checks itself.
for suite in "$here"/*_test.js; do
  node "$suite" "$native" "$web/web"
done
node "$here/waits_check.js" "$native" "$web/web-checked"
