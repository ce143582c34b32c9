#!/usr/bin/env bash
# The headless player on a random script of MINUTES of lesson (clicks on the
# menu and the canvas, drags, right clicks, moves), with the trace written:
# speed and peak memory, median and range of RUNS runs.
# Usage: bench/headless_long.sh [MINUTES] [path/to/equidistant] [RUNS]
set -euo pipefail
minutes=${1:-10}
program=${2:-build/app/equidistant}
runs=${3:-5}
here=$(dirname "$0")
script=$(mktemp)
trap 'rm -f "$script"' EXIT
python3 "$here/random_script.py" "$minutes" > "$script"
echo "$(wc -l < "$script") script lines, $(( $(stat -c %s "$script") / 1024 )) KiB"
python3 "$here/headless_runs.py" "$runs" "$(( minutes * 60 ))" "$program" --headless --input "$script" --trace /dev/null
