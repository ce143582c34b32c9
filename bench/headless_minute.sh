#!/usr/bin/env bash
# How long the headless player takes for a minute of lesson: drags with lines
# and circles, toggles, vertex A moving both ways, restarts. Prints the median
# and range of RUNS runs and the peak memory.
# Usage: bench/headless_minute.sh [path/to/equidistant] [RUNS]
set -euo pipefail
program=${1:-build/app/equidistant}
runs=${2:-21}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
  ms=0
  click() { echo "$ms $1 $2 1"; echo "$((ms + 20)) $1 $2 0"; ms=$((ms + ${3:-300})); }
  for round in 1 2 3 4 5 6; do
    click 150 5                      # item 4: lines and circle
    for x in $(seq 100 4 500); do    # a drag across the canvas
      echo "$ms $x $((300 + x % 40)) 1"; ms=$((ms + 10))
    done
    echo "$ms 500 340 0"; ms=$((ms + 100))
    click 200 5; click 250 5; click 200 5; click 250 5
    click 320 5 2500                 # A left for 2.5 s
    click 380 5 2500                 # A right for 2.5 s
    click 420 5 500                  # restart
  done
  echo "60000 close"
} > "$script"
python3 "$(dirname "$0")/headless_runs.py" "$runs" 60 "$program" --headless --input "$script" --trace /dev/null
