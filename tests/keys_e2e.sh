#!/usr/bin/env bash
# The keyboard as a pointer in the real window under Xvfb: digits click menu
# items, arrows (with and without Shift) move the pointer and the system
# cursor with it, Space clicks and, held, drags, Backspace erases. The window
# ends on exactly the screen the headless player draws for the same pointer
# moved by hand.
# Usage: keys_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
dir=${2:-$(mktemp -d)}
source "$(dirname "$0")/x11/session.sh"
start_xvfb

rm -f "$dir"/*.png
start_lesson keys "$bin" --screenshot "$dir/window-final.png"
measure_window
xdotool windowfocus --sync "$window"
# The keys move the pointer from where the mouse left it: screen pixel (200, 200).
xdotool mousemove --window "$window" "$(window_x 200)" "$(window_y 200)"
sleep 0.3

keys() {
  xdotool key --delay 40 "$@"
  sleep 0.3
}
keys 4                                   # item 4: lines and circles
keys shift+Right shift+Right shift+Right shift+Right shift+Right Right Right Right shift+Down shift+Down shift+Down Up
keys space                               # a probe point at (253, 229)
xdotool keydown space
# Held: a trail to (258, 229), one step at a time; a lesson that reads the
# pointer only after two steps (slowed by a sanitizer or a busy machine) would
# leave a gap in the trail.
for _ in 1 2 3 4 5; do keys Right; done
xdotool keyup space
sleep 0.3
keys BackSpace                           # erases the last point of the trail
keys 5                                   # item 5: the outline, and back to (258, 229)
sleep 0.5

# The system cursor follows the keys.
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/WINDOW_/')"
eval "$(xdotool getmouselocation --shell | sed 's/^/MOUSE_/')"
cursor="$((MOUSE_X - WINDOW_X)),$((MOUSE_Y - WINDOW_Y))"
[[ $cursor == "$(window_x 258),$(window_y 229)" ]] || fail "the cursor is at $cursor, not over screen pixel (258, 229)"

window_picture "$dir/window.png"
close_lesson

# The same by hand (y raw = screen y * 1.09, rounded). A digit moves to its
# cell, and presses 10 ms later.
y=$(python3 -c 'print(round(229 * 1.09))')
cat >"$dir/pointer.txt" <<EOF2
100 168 11 0
110 168 11 1
110 168 11 0
110 200 218 0
500 253 $y 0
600 253 $y 1
610 253 $y 0
1000 253 $y 1
1050 254 $y 1
1100 255 $y 1
1150 256 $y 1
1200 257 $y 1
1250 258 $y 1
1300 258 $y 0
1700 258 $y 2
1710 258 $y 0
2100 216 11 0
2110 216 11 1
2110 216 11 0
2110 258 $y 0
3500 close
EOF2
"$bin" --headless --input "$dir/pointer.txt" --screenshot "$dir/headless.png"
for shot in window window-final; do
  same_picture "$dir/$shot.png" "$dir/headless.png" "$shot.png and headless.png differ"
done
echo "keys e2e: all checks passed"
