#!/usr/bin/env bash
# What the page tests need: the packages (browsers, Emscripten, node and npm
# from Debian), the locked node modules (into tests/web/node_modules), and the
# web page built into BUILD_WEB_DIR.
# Usage: tests/web/prepare.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=${1:?usage: prepare.sh BUILD_NATIVE_DIR [BUILD_WEB_DIR]}

"$root/scripts/install-deps.sh" test
"$here/npm-deps.sh"
"$root/web/build.sh" "${2:-$root/build-web}" "$native/tools/icons"
