#!/usr/bin/env bash
# The class report made on the page, in headless Chromium, from COUNT
# recordings of MINUTES of lesson each (class_recordings.sh): the time from
# choosing the files to the report shown, ROUNDS times in a fresh page each,
# beside `equidistant --class` on the same recordings. Not a test: it
# asserts nothing. Needs what tests/web/run.sh installs.
# Usage: bench/page_class_report.sh [COUNT] [MINUTES] [BUILD_NATIVE_DIR] [BUILD_WEB_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-40}
minutes=${2:-45}
native=$(cd "${3:-$root/build}" && pwd)
web=${4:-$root/build-web}
rounds=${5:-3}
"$root/web/build.sh" "$web" "$native/tools/icons"
"$root/tests/web/npm-deps.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$root/bench/class_recordings.sh" "$count" "$minutes" "$native/app/equidistant" "$dir/recordings"

start=$(date +%s.%N)
"$native/app/equidistant" --class "$dir/native" "$dir/recordings" || true
printf 'equidistant --class: %.2f s on %d cores\n' "$(echo "$(date +%s.%N) - $start" | bc)" "$(nproc)"
node "$root/bench/page_class_report.js" "$web/web" "$dir/recordings" "$rounds"
