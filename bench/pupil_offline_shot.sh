#!/usr/bin/env bash
# A picture of a pupil's page in a live class while the teacher's laptop is
# out of reach (「つながっていません。記録はこの端末に残っています」), into OUT
# (pupil-offline.png by default), on 127.0.0.1 only: builds the page, then
# bench/pupil_offline_shot.js. Needs what tests/web/run.sh installs.
# Usage: bench/pupil_offline_shot.sh [OUT.png [BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-pupil-offline.png}
build=$(cd "${2:-$root/build}" && pwd)
"$root/web/build.sh" "$build/web-build" "$build/tools/icons"
"$root/tests/web/npm-deps.sh"
node "$root/bench/pupil_offline_shot.js" "$build/app/equidistant" "$build/web-build/web" "$out"
