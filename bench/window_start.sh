#!/usr/bin/env bash
# Start-up of the lesson window against the reference window, alternating:
# the time from exec to the first pixels the X server shows in the window's
# top-left corner (for the lesson: its first frame, the menu bar in it).
# Usage: bench/window_start.sh [BUILD_DIR] [ROUNDS]
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-10}

# Both windows are 1280 x 800, centred on the 1280 x 1024 screen.
corner=(0 112 64 32)
for _ in $(seq "$rounds"); do
  echo "ours $("$probe" start "${corner[@]}" -- "$ours")"
  echo "reference $("$probe" start "${corner[@]}" -- "$reference")"
done >"$dir/samples"
echo "exec to first frame:"
summarise ms 0.001 <"$dir/samples"
