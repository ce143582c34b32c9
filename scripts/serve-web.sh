#!/usr/bin/env bash
# Builds the web page if needed and serves it on this machine only:
# http://127.0.0.1:PORT/ (PORT: the first argument, else $PORT, else 8080).
# Needs Emscripten, terser and node (apt-get install emscripten terser nodejs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-${PORT:-8080}}
"$root/web/build.sh" "$root/build-web"
exec node "$root/web/serve.js" "$root/build-web/web" "$port"
