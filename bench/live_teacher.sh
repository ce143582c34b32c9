#!/usr/bin/env bash
# Figures of the teacher's view of a live class, on 127.0.0.1 only: PUPILS
# simulated pupils (40) at a pupil's pace, one pupil's page and the teacher's
# view in headless Chromium; a press on the page to the teacher's large view
# and to the grid's picture, the teacher's program's CPU and peak memory,
# beside the floor (the acknowledgement round trip, the replay's own cost).
# Not a test: it asserts nothing. Needs what tests/web/run.sh installs.
# Usage: bench/live_teacher.sh [--pupils N] [--presses N] [--seconds S] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pupils=40 presses=30 seconds=90 build=$root/build
while (($#)); do
  case $1 in
    --pupils) pupils=$2; shift 2 ;;
    --presses) presses=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -*) echo "usage: $0 [--pupils N] [--presses N] [--seconds S] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$(cd "$1" && pwd); shift ;;
  esac
done
"$root/web/build.sh" "$build/web-build" "$build/tools/icons"
"$root/tests/web/npm-deps.sh"
node "$root/bench/live_teacher.js" "$build/app/equidistant" "$build/web-build/web" "$pupils" "$presses" "$seconds"
