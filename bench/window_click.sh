#!/usr/bin/env bash
# Click latency of the lesson window against the reference window,
# alternating, measured from outside: an XTest click, then XGetImage of the
# region around it in a tight loop until it changes. The lesson gets clicks
# on the canvas (a probe point's marker) and on menu items (the item
# highlighted); the reference draws a square.
# Usage: bench/window_click.sh [BUILD_DIR] [ROUNDS]
source "$(dirname "$0")/window_bench_lib.sh" "${1:-}"
rounds=${2:-5}

# The picture is at scale 2 from (0, 112) of the root window.
clicks() {
  for i in $(seq 0 9); do
    echo "$1 $("$probe" click $((200 + 80 * i)) 560 48 48)"
  done >>"$dir/canvas"
  [[ $1 == ours ]] || return 0
  # Items 2 and 3 in turn, so each click changes the highlight.
  for i in $(seq 0 5); do
    echo "ours $("$probe" click $((144 + 96 * (i % 2))) 124 96 24)"
  done >>"$dir/menu"
}
for _ in $(seq "$rounds"); do
  for program in ours reference; do
    start_program "$program"
    clicks "$program"
    stop_lesson
  done
done
echo "click on the canvas to changed pixels (reference: a square where clicked):"
summarise ms 0.001 <"$dir/canvas"
echo "click on a menu item to the item shown highlighted:"
summarise ms 0.001 <"$dir/menu"
