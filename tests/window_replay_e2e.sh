#!/usr/bin/env bash
# A replay in the real window under Xvfb: the window opens tall enough for
# the picture at twice its size and the band under it; the band shows where
# the replay is and changes as it plays; a click on the band's sign pauses
# and resumes it, as Space does; at the end the bar is full and the picture
# is, pixel for pixel, what the headless player shows for the same
# recording; at a size between whole factors the picture still fills its
# place crisply above the band.
# Usage: window_replay_e2e.sh EQUIDISTANT [SCRATCH_DIR]
set -euo pipefail

bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
dir=${2:-$(mktemp -d)}
source "$here/x11/session.sh"
start_xvfb

# 12 s of a pointer gliding over the figure, with a click on item 6
# (bisectors on) at 2 s and on item 5 (the triangle's outline) at 5 s.
python3 - >"$dir/r.txt" <<'EOF'
clicks = {range(2000, 2100): "264 5 1", range(2100, 2200): "264 5 0",
          range(5000, 5300): "216 5 1", range(5300, 5400): "216 5 0"}
for ms in range(0, 12000, 8):
    line = next((at for times, at in clicks.items() if ms in times), f"{150 + ms // 40} {300 + ms // 80} 0")
    print(ms, line)
print("12000 close")
EOF
"$bin" --headless --input "$dir/r.txt" --screenshot "$dir/end.png"

band_rows=24
title_has() { [[ $(window_title) == *"$1"* ]]; }
title_lacks() { [[ $(window_title) != *"$1"* ]]; }
# Saves in OUT the band as the window shows it, at the screen's width.
band_picture() {
  import -window "$window" png:- |
    convert - -crop "${picture_w}x${band_h}+$left+$band_top" +repage -sample "640x${band_rows}!" "$1"
}
band_changed_from() { band_picture "$dir/band-now.png" && [[ $(compare -metric AE "$1" "$dir/band-now.png" null: 2>&1) != 0 ]]; }
# The colour of band pixel (x, y), from the window.
band_pixel() {
  import -window "$window" png:- |
    pixel_colour - $((left + (2 * $1 + 1) * picture_w / 1280)) $((band_top + (2 * $2 + 1) * band_h / (2 * band_rows)))
}
# Between the bars of the pause sign; inside the triangle of the play sign.
sign_is() { [[ $(band_pixel 15 14) == "$1" ]]; }
bar_end_is() { [[ $(band_pixel 631 1) == "$1" ]]; }
playing_sign=#FFFFFF paused_sign=#181818 cyan=#40E8F8 track=#484848

start_lesson replay "$bin" --replay "$dir/r.txt"
measure_window $band_rows
((WIDTH == 1280 && HEIGHT == 848 && picture_w == 1280 && picture_h == 800 && left == 0 && top == 0 && band_h == 48)) ||
  fail "the replay's window is ${WIDTH}x${HEIGHT}, the picture ${picture_w}x${picture_h}+$left+$top, the band $band_h high"

# Playing, the clock and the bar move on.
wait_until "$wait_limit" sign_is $playing_sign || fail "the band shows no play sign: $(band_pixel 15 14)"
band_picture "$dir/band-playing.png"
wait_until "$wait_limit" band_changed_from "$dir/band-playing.png" || fail "the band stood still while the replay played"

# A click on the sign pauses: the title says so, and the band shows the
# pause sign, its bar short of the end.
xdotool mousemove --window "$window" $((left + 30)) $((band_top + band_h / 2)) click 1
wait_until "$wait_limit" title_has "paused" || fail "a click on the band's sign did not pause: $(window_title)"
wait_until "$wait_limit" sign_is $paused_sign || fail "the band shows no pause sign: $(band_pixel 15 14)"
bar_end_is $track || fail "the bar is at its end ($(band_pixel 631 1)) while the replay is paused early"
band_picture "$dir/band-paused.png"
# Again: it plays on, at 4x from the key.
xdotool click 1
wait_until "$wait_limit" title_lacks "paused" || fail "a second click on the band's sign did not resume: $(window_title)"
wait_until "$wait_limit" band_changed_from "$dir/band-paused.png" || fail "the band stayed as it was paused"
xdotool windowfocus --sync "$window" key 4
wait_until "$wait_limit" title_has "replay ended 0:12" || fail "the replay did not end: $(window_title)"
wait_until "$wait_limit" bar_end_is $cyan || fail "at the end the bar is not full: $(band_pixel 631 1)"
wait_for_picture "$dir/end.png" "$dir/window-end.png" "the replay's last picture differs from the headless player's"

# Between whole factors the picture fills the width above the band.
xdotool windowsize "$window" 1100 760
sized() { eval "$(xdotool getwindowgeometry --shell "$window")" && ((WIDTH == 1100 && HEIGHT == 760)); }
wait_until "$wait_limit" sized || fail "resizing to 1100 x 760 gave ${WIDTH}x${HEIGHT}"
measure_window $band_rows
((picture_w == 1100 && picture_h == 687 && top == 16 && band_h == 41)) ||
  fail "at 1100 x 760 the picture is ${picture_w}x${picture_h}+$left+$top, the band $band_h high"
above_band_matches() {
  import -window "$window" png:- | convert - -crop "${WIDTH}x${band_top}+0+0" +repage "$dir/window-odd.png" &&
    python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/end.png" "$left" "$top" "$picture_w" "$picture_h" 2>/dev/null
}
wait_until "$wait_limit" above_band_matches ||
  python3 "$here/picture_matches.py" "$dir/window-odd.png" "$dir/end.png" "$left" "$top" "$picture_w" "$picture_h" ||
  fail "at 1100 x 760 the window does not show the picture above the band (see $dir)"
bar_end_is $cyan || fail "at 1100 x 760 the bar is not full: $(band_pixel 631 1)"

close_lesson
echo "window replay e2e: all checks passed"
