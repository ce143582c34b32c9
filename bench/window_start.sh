#!/usr/bin/env bash
# Start-up of the lesson window against the reference window, alternating:
# the time from exec to the first pixels the X server shows in the window's
# top-left corner (for the lesson: its first frame, the menu bar in it).
# With EQUIDISTANT_BEFORE set to another build of the lesson, that one takes
# its turn too, as "before", for a change's figures side by side.
# Usage: bench/window_start.sh [BUILD_DIR] [ROUNDS]
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-10}
before=${EQUIDISTANT_BEFORE:-}

# Both windows are 1280 x 800, centred on the 1280 x 1024 screen.
corner=(0 112 64 32)
for _ in $(seq "$rounds"); do
  [[ -z $before ]] || echo "before $("$probe" start "${corner[@]}" -- "$before")"
  echo "ours $("$probe" start "${corner[@]}" -- "$ours")"
  echo "reference $("$probe" start "${corner[@]}" -- "$reference")"
done >"$dir/samples"
echo "exec to first frame:"
summarise ms 0.001 <"$dir/samples"
[[ -z $before ]] || summarise ms 0.001 before reference <"$dir/samples" | tail -1
[[ -z $before ]] || summarise ms 0.001 ours before <"$dir/samples" | tail -1
