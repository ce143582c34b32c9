#!/usr/bin/env bash
# The keyboard as a pointer in the real window under Xvfb: digits click menu
# items, arrows (with and without Shift) move the pointer and the system
# cursor with it, Space clicks and, held, drags, Backspace erases, P keeps a
# picture for print. After each key that draws, the window shows exactly the
# screen the headless player draws for the same pointer moved by hand, and
# it ends on it.
# Usage: keys_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
dir=${2:-$(mktemp -d)}
source "$(dirname "$0")/x11/session.sh"
start_xvfb

# The same by hand (y raw = screen y * 1.09, rounded). A digit moves to its
# cell, and presses 10 ms later.
y=$(python3 -c 'print(round(229 * 1.09))')
by_hand=(
  "100 168 11 0" "110 168 11 1" "110 168 11 0" "110 200 218 0"  # 4
  "500 253 $y 0" "600 253 $y 1" "610 253 $y 0"                  # the arrows, Space
  "1000 253 $y 1" "1050 254 $y 1" "1100 255 $y 1" "1150 256 $y 1" "1200 257 $y 1" "1250 258 $y 1"
  "1300 258 $y 0" "1700 258 $y 2" "1710 258 $y 0"               # Space up, Backspace
  "2100 216 11 0" "2110 216 11 1" "2110 216 11 0" "2110 258 $y 0"  # 5
)
# Waits until the window shows the screen the headless player shows after
# the first N lines by hand.
shows_lines() {
  printf '%s\n' "${by_hand[@]:0:$1}" >"$dir/by-hand-$1.txt"
  "$bin" --headless --input "$dir/by-hand-$1.txt" --screenshot "$dir/headless-$1.png"
  wait_for_picture "$dir/headless-$1.png" "$dir/window-$1.png" "after the keys of line $1 by hand the window differs"
}

rm -f "$dir"/*.png
rm -rf "$dir/data"
XDG_DATA_HOME=$dir/data start_lesson keys "$bin" --screenshot "$dir/window-final.png"
measure_window
xdotool windowfocus --sync "$window"
# The keys move the pointer from where the mouse left it: screen pixel (200, 200).
xdotool mousemove --window "$window" "$(window_x 200)" "$(window_y 200)"

xdotool key 4                            # item 4: lines and circles
xdotool key shift+Right shift+Right shift+Right shift+Right shift+Right Right Right Right shift+Down shift+Down shift+Down Up
xdotool key space                        # a probe point at (253, 229)
shows_lines 7
xdotool keydown space
# Held: a trail to (258, 229), one step at a time, each drawn before the
# next: a lesson that read the pointer only after two steps would leave a
# gap in the trail.
for line in 9 10 11 12 13; do
  xdotool key Right
  shows_lines $line
done
xdotool keyup space
xdotool key BackSpace                    # erases the last point of the trail
shows_lines 16
# P keeps the screen on show for print in the data folder: the picture
# --print-picture writes for the same screen, with the session's pupil and
# start under it.
xdotool key p
saved_picture() { compgen -G "$dir/data/equidistant/pictures/*.png" >/dev/null; }
wait_until "$wait_limit" saved_picture || fail "P saved no picture for print"
"$bin" --headless --input "$dir/by-hand-16.txt" --print-picture "$dir/print-16.png"
saved=$(basename "$dir"/data/equidistant/pictures/*.png)
[[ $(identify -format '%wx%h' "$dir/data/equidistant/pictures/$saved") == 2560x1696 ]] ||
  fail "the picture P saved has no caption under it"
convert "$dir/data/equidistant/pictures/$saved" -crop 2560x1600+0+0 +repage "$dir/print-16-figure.png"
same_picture "$dir/print-16-figure.png" "$dir/print-16.png" "the picture P saved differs from --print-picture's"
# The title names the file and the way to its folder.
names_saved() { [[ $(window_title) == *"$saved"*"Open the pictures folder"* ]]; }
wait_until "$wait_limit" names_saved || fail "after P the title reads: $(window_title)"
xdotool key 5                            # item 5: the outline, and back to (258, 229)
shows_lines ${#by_hand[@]}

# The system cursor follows the keys.
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/WINDOW_/')"
eval "$(xdotool getmouselocation --shell | sed 's/^/MOUSE_/')"
cursor="$((MOUSE_X - WINDOW_X)),$((MOUSE_Y - WINDOW_Y))"
[[ $cursor == "$(window_x 258),$(window_y 229)" ]] || fail "the cursor is at $cursor, not over screen pixel (258, 229)"

close_lesson
same_picture "$dir/window-final.png" "$dir/headless-${#by_hand[@]}.png" "window-final.png and the headless player differ"

# With the mouse resting where the window opens, the keys still start from
# the middle of the picture, (320, 200), until the mouse moves.
rm -f "$dir/resting.txt"
xdotool mousemove 640 512
start_lesson resting "$bin" --record "$dir/resting.txt"
xdotool windowfocus --sync "$window"
xdotool key shift+Down
recorded_key() { grep -q ' 0$' "$dir/resting.txt.partial" 2>/dev/null; }
wait_until "$wait_limit" recorded_key || fail "the key's move was not recorded"
close_lesson
first=$(grep -v '^#' "$dir/resting.txt" | head -1)
[[ $first == *" 320 $(python3 -c 'print(round(210 * 1.09))') 0" ]] ||
  fail "with the mouse resting over the window, Shift+Down moved the pointer to '$first', not from (320, 200)"
echo "keys e2e: all checks passed"
