#!/usr/bin/env bash
# The real lesson window under Xvfb: the first frame it shows is the whole
# start screen; clicks reach the lesson (a quick click and held presses on
# menu items, a press held on the centre point, a click in the border around
# the picture); a held menu item never flickers; a window of any size shows
# the picture as large as it holds, crisply; the window shows exactly what
# the headless player draws for the same clicks; the centre point sounds one
# steady tone, shown in the title and the border for as long as it sounds;
# and closing the window ends the program with 0.
# (With no display at all: tests/cli_test.cpp; full screen, the title under
# a window manager and signals: window_desktop_e2e.sh.)
# Usage: window_e2e.sh EQUIDISTANT PROBE [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
probe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
dir=${3:-$(mktemp -d)}

source "$here/x11/session.sh"
start_xvfb

echo "500 close" >"$dir/start.txt"
"$bin" --headless --input "$dir/start.txt" --screenshot "$dir/start.png"

# The first frame the X server shows of the window (1280 x 800, centred on
# the screen) is the whole start screen, not a part of it.
SDL_AUDIODRIVER=dummy "$probe" start 0 112 1280 800 --save "$dir/first.ppm" -- "$bin" >/dev/null ||
  fail "the window showed nothing"
convert "$dir/first.ppm" -sample '640x400!' "$dir/first.png"
same_picture "$dir/first.png" "$dir/start.png" "the first frame differs from the start screen"

rm -f "$dir/beep.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/beep.raw" start_lesson window "$bin" --screenshot "$dir/window-final.png"

# Moves to the window pixel (x, y) and lets the lesson see the move before a
# press: a move and a press arriving together between the lesson's reads of y
# and of the buttons would pair the old y with the new x.
move_to() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
}
# Moves to the middle of the window pixels that show screen pixel (x, y).
point_at() {
  move_to "$(window_x "$1")" "$(window_y "$2")"
}

measure_window
((picture_w == 1280 && picture_h == 800 && left == 0 && top == 0)) ||
  fail "the window is ${WIDTH}x${HEIGHT} with the picture at ${picture_w}x${picture_h}+$left+$top"
# Item 3 held for 0.6 s: the menu test redraws every label on every pass,
# the chosen one plain before highlighted, and no frame may show that.
read -r _ changes _ returns < <("$probe" hold $((X + 240)) $((Y + 12)) 96 24 600)
((changes >= 1 && returns == 0)) || fail "holding item 3: $changes changes, $returns back to an earlier picture"
sleep 0.3
# Item 6 (bisectors on) by a quick click: press and release arrive together.
point_at 264 5
xdotool click 1
sleep 0.8  # the toggle's 250 ms delay loop
# Item 5 (triangle outline on) by a held press.
point_at 216 5
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.8  # the toggle's 250 ms pause

# A size that is no whole multiple of the screen: the picture fills its
# width, with a border above and below.
xdotool windowsize "$window" 1100 760
sleep 0.3
measure_window
((picture_w == 1100 && picture_h == 687 && top == 36)) || fail "resizing gave ${WIDTH}x${HEIGHT}"
title() { xprop -id "$window" _NET_WM_NAME; }
border_pixel() { import -window "$window" png:- | pixel_colour - $((WIDTH / 2)) $((top / 2)); }
[[ $(title) != *♪* && $(border_pixel) == '#000000' ]] || fail "a beep shows before any beep"
# The centre point, equally far from A, B and C: a marker, and a tone for as
# long as the button is held there, shown in the title and the border.
point_at 300 285
xdotool mousedown 1
sleep 0.3
sign_title=$(title) sign_border=$(border_pixel)
xdotool mouseup 1
sleep 0.4
[[ $sign_title == *♪* && $sign_border == '#40E8F8' ]] ||
  fail "the beep showed as '$sign_title' and border $sign_border"
[[ $(title) != *♪* && $(border_pixel) == '#000000' ]] || fail "the sign of the beep stayed: $(title)"
# A click in the border above the menu counts as on the screen's edge: item 1.
move_to $((left + 20)) $((top / 2))
xdotool click 1
sleep 0.5
import -window "$window" "$dir/window-odd.png"

# Back at a whole multiple, for a pixel-exact look.
xdotool windowsize "$window" 1280 800
sleep 0.3
measure_window
window_picture "$dir/window.png"

close_lesson

# The same clicks for the headless player (y raw = screen y * 1.09).
cat >"$dir/clicks.txt" <<'EOF'
100 120 7 1
700 120 7 0
1100 264 5 1
1110 264 5 0
2000 216 5 1
2100 216 5 0
3000 300 311 1
3300 300 311 0
3500 0 0 1
3510 0 0 0
4000 close
EOF
"$bin" --headless --input "$dir/clicks.txt" --screenshot "$dir/headless.png"
python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/headless.png" 0 36 1100 687 ||
  fail "at 1100 x 760 the window does not show the picture filling its width (see $dir)"

for shot in window window-final; do
  same_picture "$dir/$shot.png" "$dir/headless.png" "$shot.png and headless.png differ"
done

# A press held 0.3 s on the centre point beeps on every pass: one steady
# tone for the hold and 0.1 s after, 22050 samples a second, and no more.
python3 - "$dir/beep.raw" <<'EOF'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
if not 0.3 * 22050 <= loud <= 0.6 * 22050:
    sys.exit(f"FAIL: {loud} loud samples in {sys.argv[1]}, expected one steady tone")
EOF

echo "window e2e: all checks passed"
