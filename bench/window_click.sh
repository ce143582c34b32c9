#!/usr/bin/env bash
# Click latency of the lesson window against the reference window,
# alternating, measured from outside: the pointer moved to a place, 60 ms
# later an XTest click there, then XGetImage of the region around it in a
# tight loop until it changes. A round gives each 96 clicks: the lesson, in
# turn, on the canvas (a probe point's marker) and on menu items 2 and 3 (the
# item highlighted); the reference, on the canvas (a square). Then the
# lesson's items 6 (the bisectors) and 9 (a restart after a counted delay),
# in turn, each after it is done with the one before: the item highlighted.
# Usage: bench/window_click.sh [BUILD_DIR] [ROUNDS]
# KEEP_SAMPLES=DIR keeps the samples there (microseconds, one click a line).
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-5}
settle_ms=60

# The picture is at scale 2 from (0, 112) of the root window. Clicks at
# screen pixel (x, y), watching the region W x H window pixels around it.
click() { "$probe" click $((2 * $1 + 1)) $((112 + 2 * $2 + 1)) "$3" "$4" "$settle_ms"; }
# Spot I of 96 on the canvas, 12 across and 8 down.
spot() { echo $((40 + 50 * ($1 % 12))) $((60 + 42 * ($1 / 12))); }

clicks() {
  local i
  for i in $(seq 0 95); do
    if [[ $1 == ours ]] && ((i % 2)); then
      # Items 2 and 3 in turn, so each click changes the highlight.
      echo "ours $(click $((72 + 48 * (i / 2 % 2))) 8 40 16)" >>"$dir/menu"
    else
      echo "$1 $(click $(spot "$i") 48 48)" >>"$dir/canvas"
    fi
  done
  [[ $1 == ours ]] || return 0
  for i in $(seq 0 5); do
    # The toggle's pass and the restart's delay last about 260 ms.
    sleep 0.6
    echo "item-$((6 + 3 * (i % 2))) $(click $((264 + 144 * (i % 2))) 8 40 16)" >>"$dir/items"
  done
}
for _ in $(seq "$rounds"); do
  for program in ours reference; do
    start_program "$program"
    clicks "$program"
    stop_lesson
  done
done
[[ -z ${KEEP_SAMPLES:-} ]] || cp "$dir"/{canvas,menu,items} "$KEEP_SAMPLES"/
# How many clicks of each took longer than LIMIT_MS.
# Usage: over_limit LIMIT_MS <SAMPLES
over_limit() {
  awk -v limit="$1" '{ n[$1] += 0 } $2 > limit * 1000 { n[$1]++ }
    END { for (name in n) printf "  %-10s %d over %d ms\n", name, n[name], limit }' | sort
}
echo "96 clicks a round, each $settle_ms ms after the pointer moved there, to changed pixels:"
cat "$dir/canvas" "$dir/menu" | summarise ms 0.001
cat "$dir/canvas" "$dir/menu" | over_limit 5
echo "  of them on the canvas (the reference: a square where clicked):"
summarise ms 0.001 <"$dir/canvas"
echo "  of them on menu items 2 and 3, to the item shown highlighted:"
summarise ms 0.001 <"$dir/menu"
echo "a click on item 6 or 9 to the item shown highlighted:"
summarise ms 0.001 <"$dir/items"
over_limit 3 <"$dir/items"
